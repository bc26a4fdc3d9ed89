-- Text-message queue SMS.mdb, read by the external sender.

-- The text-message queue: T1 message, T2 mobile number.
--@table Printing ../shared/printing-layout.sql

-- Sender settings, one row.
--@table Printing2 ../shared/printing-layout.sql
