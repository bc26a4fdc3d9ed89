-- Company-list database Rivaveved12.mdb.

-- The register of the organisations created.
Create Table [Company] (
    [CompanyID] Double,
    [CompanyName] Text(255),
    [DealsIn] Text(255),
    [Address] Text(255),
    [Address2] Text(255),
    [City] Text(255),
    [Phone] Text(255),
    [Mobile] Text(255),
    [Email] Text(255),
    [WebSite] Text(255),
    [CSTNo] Text(255),
    [ITPAN] Text(255),
    [TINNo] Text(255),
    [Path] Text(255),
    [StartDate] DateTime,
    [EndDate] DateTime
);

-- Bill formats.
Create Table [Design] (
    [DesignID] Double,
    [DesignName] Text(255),
    [TransactionType] Text(255),
    [Path] Text(255),
    [SetDefault] Text(255)
);

-- The folder handed to the examination program.
Create Table [ExamDBPath] (
    [ExamDBPath] Text(255)
);

-- One row: the data root; empty = the program folder.
Create Table [Path] (
    [DefaultPath] Text(255)
);
