-- Company-list database: staging tables of the external report files.

-- Staging of the external report files; same layout as the organisation's.
--@table Printing ../shared/printing-layout.sql

-- Document staging.
--@table Printing1 ../shared/printing-layout.sql

-- Log-book statement work table: only the columns the statement writes, so
-- that each of its thousands of rows is short; the numbers default to 0 and
-- T2 holds a whole narration.
Create Table [Printing3] (
    [FromDate] DateTime,
    [N1] Double Default 0,
    [T1] Text(255),
    [T2] Memo,
    [N2] Double Default 0,
    [N3] Double Default 0,
    [N4] Double Default 0,
    [M1] Memo,
    [M2] Memo,
    [M3] Memo,
    [M4] Memo
);
