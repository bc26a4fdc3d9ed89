-- Organisation database: organisation row, settings, users and rights.

-- The organisation's own row; creation adds it. Copied by position (year, session,
-- examination copy): the order is fixed.
Create Table [Company] (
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
    [SubName] Text(255),
    [Stockist] Memo,
    [DLNo1] Text(255),
    [DLNo2] Text(255),
    [OM1] Memo,
    [ON1] Double
);

-- One row after creation.
Create Table [FinancialYear] (
    [StartDate] DateTime,
    [EndDate] DateTime
);

-- One-row settings. Copied whole by position. The upgrade appends OT41..OT60.
Create Table [Options] (
    [OptionsID] Double,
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
    [OT11] Text(255),
    [OT12] Text(255),
    [OT13] Text(255),
    [OT14] Text(255),
    [OT15] Text(255),
    [OT16] Text(255),
    [OT17] Text(255),
    [OT18] Text(255),
    [OT19] Text(255),
    [OT20] Text(255),
    [OT21] Text(255),
    [OT22] Text(255),
    [OT23] Text(255),
    [OT24] Text(255),
    [OT25] Text(255),
    [OT26] Text(255),
    [OT27] Text(255),
    [OT28] Text(255),
    [OT29] Text(255),
    [OT30] Text(255),
    [OT31] Text(255),
    [OT32] Text(255),
    [OT33] Text(255),
    [OT34] Text(255),
    [OT35] Text(255),
    [OT36] Text(255),
    [OT37] Text(255),
    [OT38] Text(255),
    [OT39] Text(255),
    [OT40] Text(255),
    [ON1] Double,
    [ON2] Double,
    [ON3] Double,
    [ON4] Double,
    [ON5] Double,
    [ON6] Double,
    [ON7] Double,
    [ON8] Double,
    [ON9] Double,
    [ON10] Double,
    [OM1] Memo,
    [OM2] Memo,
    [OM3] Memo,
    [OM4] Memo,
    [OM5] Memo,
    [ClosingStockValuation] Text(255),
    [BillFooter1] Text(255),
    [BillFooter3] Text(255),
    [ItemValuationPrice] Text(255),
    [AllowRestrictedEntries] Text(255),
    [PrintCompanyName] Text(255),
    [AskForBillPrinting] Text(255),
    [PrintWhat] Text(255),
    [N12] Double
);

-- One row: the numbering mode of each kind, the 13 offered kinds first.
Create Table [VoucherNumbering] (
    [Purchase] Text(255),
    [Sale] Text(255),
    [PurchaseReturn] Text(255),
    [SaleReturn] Text(255),
    [Payment] Text(255),
    [Receipt] Text(255),
    [Journal] Text(255),
    [Contra] Text(255),
    [DebitNote] Text(255),
    [CreditNote] Text(255),
    [SaleChallan] Text(255),
    [PurchaseChallan] Text(255),
    [OT1] Text(255),
    [CashReceipt] Text(255),
    [CashPayment] Text(255),
    [Breakage] Text(255),
    [SaleOrder] Text(255),
    [PurchaseOrder] Text(255),
    [ReplacementIssue] Text(255),
    [ReplacementReceipt] Text(255),
    [PaymentAdjustment] Text(255),
    [ReceiptAdjustment] Text(255),
    [DemandNote] Text(255)
);

-- The row "Cash Negative" must exist.
Create Table [Warning] (
    [Event] Text(255),
    [Action] Text(255)
);

-- Users and rights. "SUPER USER" is built in and never stored.
Create Table [Position] (
    [PositionID] Double,
    [PositionName] Text(255)
);

Create Table [Users] (
    [UserID] Double,
    [UserName] Text(255),
    [UserFullName] Text(255),
    [UserPosition] Text(255),
    [Password] Text(255)
);

-- One row per position and entry; only "N" refuses.
Create Table [UserProfile] (
    [Position] Text(255),
    [Entry] Text(255),
    [Add] Text(255),
    [Modify] Text(255),
    [Delete] Text(255),
    [View] Text(255),
    [Print] Text(255)
);

-- Copy of the company list's bill formats, carried by the year.
Create Table [Design] (
    [DesignID] Double,
    [DesignName] Text(255),
    [TransactionType] Text(255),
    [Path] Text(255),
    [SetDefault] Text(255)
);
