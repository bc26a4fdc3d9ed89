-- Organisation database: staging tables of the report designs.

-- Staging of the report designs. Cells are also written by position:
-- FromDate, ToDate, T1..T35 must stay the first 37 columns.
--@table Printing ../shared/printing-layout.sql

-- Same layout; read by one report.
--@table Printing2 ../shared/printing-layout.sql

-- Read by two report designs with FormVat2ID 0; nothing writes it.
Create Table [FormVat2] (
    [FormVat2ID] Double,
    [FormVat2Name] Text(255),
    [OT1] Text(255),
    [OT2] Text(255),
    [OT3] Text(255),
    [OT4] Text(255),
    [OT5] Text(255),
    [OT6] Text(255),
    [OT7] Text(255),
    [OT8] Text(255),
    [OT9] Text(255),
    [OT10] Text(255),
    [ON1] Double,
    [ON2] Double,
    [ON3] Double,
    [ON4] Double,
    [ON5] Double
);
