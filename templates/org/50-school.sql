-- Organisation database: school masters, fees and library.

Create Table [Class] (
    [ClassID] Double,
    [ClassName] Text(255),
    [ClassIncharge] Text(255)
);

Create Table [Caste] (
    [CasteID] Double,
    [CasteName] Text(255)
);

Create Table [Category] (
    [CategoryID] Double,
    [CategoryName] Text(255)
);

Create Table [House] (
    [HouseID] Double,
    [HouseName] Text(255)
);

Create Table [Route] (
    [RouteID] Double,
    [RouteName] Text(255)
);

Create Table [Section] (
    [SectionID] Double,
    [SectionName] Text(255)
);

-- Fee heads.
Create Table [Fees] (
    [FeesID] Double,
    [FeesName] Text(255),
    [AccountID] Double,
    [AccountName] Text(255)
);

-- Fee lines of a fees receipt, in write order.
Create Table [FeesTransaction] (
    [VoucherID] Double,
    [Date] DateTime,
    [TransactionType] Text(255),
    [SubType] Text(255),
    [ReceiptNo] Double,
    [AccountID] Double,
    [FirstName] Text(255),
    [LastName] Text(255),
    [ClassID] Double,
    [ClassName] Text(255),
    [CategoryID] Double,
    [CategoryName] Text(255),
    [RouteID] Double,
    [RouteName] Text(255),
    [RegnNo] Text(255),
    [FName] Text(255),
    [RollNo] Text(255),
    [TotalFees] Double,
    [LateFees] Double,
    [ConcessionRate] Double,
    [ConcessionAmt] Double,
    [NetFees] Double,
    [reason] Text(255),
    [PaymentMode] Text(255),
    [BankName] Text(255),
    [ChequeNo] Text(255),
    [ChequeDate] Text(255),
    [FeesID] Double,
    [FeesName] Text(255),
    [FeesValue] Double,
    [MonthsSelected] Text(255),
    [SectionID] Double,
    [SectionName] Text(255),
    [CasteID] Double,
    [CasteName] Text(255),
    [HouseID] Double,
    [HouseName] Text(255)
);

-- Filled in the examination database only, in this order.
Create Table [Student] (
    [FormNo] Text(255),
    [RegnNo] Text(255),
    [RollNo] Text(255),
    [StudentID] Double,
    [FirstName] Text(255),
    [Sex] Text(255),
    [DOB] DateTime,
    [CasteID] Double,
    [CasteName] Text(255),
    [HouseID] Double,
    [HouseName] Text(255),
    [SectionID] Double,
    [SectionName] Text(255),
    [CategoryID] Double,
    [CategoryName] Text(255),
    [RouteID] Double,
    [RouteName] Text(255),
    [ClassID] Double,
    [ClassName] Text(255),
    [Address1] Text(255),
    [Address2] Text(255),
    [City1] Text(255),
    [Phone1] Text(255),
    [Email] Text(255),
    [DOR] DateTime,
    [ReportC] Text(255),
    [CC] Text(255),
    [TC] Text(255),
    [DobCertificate] Text(255),
    [Remarks1] Text(255),
    [FName] Text(255),
    [FQualification] Text(255),
    [FOccupation] Text(255),
    [FMobile] Text(255),
    [MName] Text(255),
    [MQualification] Text(255),
    [MOccupation] Text(255),
    [MMobile] Text(255),
    [SName] Text(255),
    [Remarks2] Text(255),
    [LastExam] Text(255),
    [Year] Text(255),
    [Status] Text(255),
    [Marks] Text(255),
    [Board] Text(255),
    [Photo] Text(255),
    [FPhoto] Text(255),
    [MPhoto] Text(255),
    [OT1] Text(255),
    [OT2] Text(255),
    [OT3] Text(255),
    [OT4] Text(255),
    [OT5] Text(255),
    [OT6] Text(255),
    [OT7] Text(255)
);

-- Library books, in the order the book master writes them.
Create Table [Book] (
    [BookID] Double,
    [Date] Text(255),
    [AccessionNo] Text(255),
    [Barcode] Text(255),
    [Title] Text(255),
    [Author] Text(255),
    [Subject] Text(255),
    [Publisher] Text(255),
    [Edition] Text(255),
    [Year] Text(255),
    [Pages] Text(255),
    [Vol] Text(255),
    [Source] Text(255),
    [BillNo] Text(255),
    [Cost] Double,
    [Class] Text(255),
    [BookNo] Text(255),
    [WithdrawlNo] Text(255),
    [Remarks] Text(255),
    [Status] Text(255),
    [IssueID] Double,
    [Name] Text(255),
    [RollNo] Text(255),
    [CardID] Double,
    [CardNo] Double,
    [Location] Text(255),
    [Topic] Text(255),
    [ISBN] Text(255),
    [IssueDate] Text(255)
);

-- Library issues and returns.
Create Table [BookVoucher] (
    [BookVoucherID] Double,
    [SrNo] Double,
    [Vchno] Double,
    [Date] DateTime,
    [TransactionType] Text(255),
    [CardID] Double,
    [CardNo] Double,
    [AccessionNo] Text(255),
    [Name] Text(255),
    [GroupName] Text(255),
    [RollNo] Text(255),
    [Contact1] Text(255),
    [Contact2] Text(255),
    [Remarks] Text(255),
    [BookID] Double,
    [Title] Text(255),
    [Author] Text(255),
    [Subject] Text(255),
    [Publisher] Text(255),
    [TotalFine] Double,
    [IssueID] Double,
    [DaysDelayed] Double,
    [Edition] Text(255)
);
