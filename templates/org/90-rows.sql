-- Organisation database: the rows every organisation starts with.

-- Predefined account groups. Tag "N" marks them predefined: they cannot be
-- deleted and only they are offered as parents. Primary groups have no parent.
Insert Into [AccountsGroup] ([AccountsGroupID], [AccountsGroupName], [PrimaryGroup], [UnderGroupID], [UnderGroup], [Tag], [DC]) Values (1, 'Capital', 'Y', 0, 'N.A.', 'N', 'C');
Insert Into [AccountsGroup] ([AccountsGroupID], [AccountsGroupName], [PrimaryGroup], [UnderGroupID], [UnderGroup], [Tag], [DC]) Values (2, 'Current Assets', 'Y', 0, 'N.A.', 'N', 'D');
Insert Into [AccountsGroup] ([AccountsGroupID], [AccountsGroupName], [PrimaryGroup], [UnderGroupID], [UnderGroup], [Tag], [DC]) Values (3, 'Current Liabilities', 'Y', 0, 'N.A.', 'N', 'C');
Insert Into [AccountsGroup] ([AccountsGroupID], [AccountsGroupName], [PrimaryGroup], [UnderGroupID], [UnderGroup], [Tag], [DC]) Values (4, 'Fixed Assets', 'Y', 0, 'N.A.', 'N', 'D');
Insert Into [AccountsGroup] ([AccountsGroupID], [AccountsGroupName], [PrimaryGroup], [UnderGroupID], [UnderGroup], [Tag], [DC]) Values (5, 'Investments', 'Y', 0, 'N.A.', 'N', 'D');
Insert Into [AccountsGroup] ([AccountsGroupID], [AccountsGroupName], [PrimaryGroup], [UnderGroupID], [UnderGroup], [Tag], [DC]) Values (6, 'Loans (Liability)', 'Y', 0, 'N.A.', 'N', 'C');
Insert Into [AccountsGroup] ([AccountsGroupID], [AccountsGroupName], [PrimaryGroup], [UnderGroupID], [UnderGroup], [Tag], [DC]) Values (7, 'Other Liabilities', 'Y', 0, 'N.A.', 'N', 'C');
Insert Into [AccountsGroup] ([AccountsGroupID], [AccountsGroupName], [PrimaryGroup], [UnderGroupID], [UnderGroup], [Tag], [DC]) Values (9, 'Profit and Loss', 'Y', 0, 'N.A.', 'N', 'D');
Insert Into [AccountsGroup] ([AccountsGroupID], [AccountsGroupName], [PrimaryGroup], [UnderGroupID], [UnderGroup], [Tag], [DC]) Values (11, 'Cash', 'N', 2, 'Current Assets', 'N', 'D');
Insert Into [AccountsGroup] ([AccountsGroupID], [AccountsGroupName], [PrimaryGroup], [UnderGroupID], [UnderGroup], [Tag], [DC]) Values (12, 'Bank Accounts', 'N', 2, 'Current Assets', 'N', 'D');
Insert Into [AccountsGroup] ([AccountsGroupID], [AccountsGroupName], [PrimaryGroup], [UnderGroupID], [UnderGroup], [Tag], [DC]) Values (14, 'Loans & Advances (Asset)', 'N', 2, 'Current Assets', 'N', 'D');
Insert Into [AccountsGroup] ([AccountsGroupID], [AccountsGroupName], [PrimaryGroup], [UnderGroupID], [UnderGroup], [Tag], [DC]) Values (15, 'Stock', 'N', 2, 'Current Assets', 'N', 'D');
Insert Into [AccountsGroup] ([AccountsGroupID], [AccountsGroupName], [PrimaryGroup], [UnderGroupID], [UnderGroup], [Tag], [DC]) Values (16, 'Sundry Debtors', 'N', 2, 'Current Assets', 'N', 'D');
Insert Into [AccountsGroup] ([AccountsGroupID], [AccountsGroupName], [PrimaryGroup], [UnderGroupID], [UnderGroup], [Tag], [DC]) Values (17, 'Sundry Creditors', 'N', 3, 'Current Liabilities', 'N', 'C');
Insert Into [AccountsGroup] ([AccountsGroupID], [AccountsGroupName], [PrimaryGroup], [UnderGroupID], [UnderGroup], [Tag], [DC]) Values (20, 'Bank Overdraft', 'N', 3, 'Current Liabilities', 'N', 'C');
Insert Into [AccountsGroup] ([AccountsGroupID], [AccountsGroupName], [PrimaryGroup], [UnderGroupID], [UnderGroup], [Tag], [DC]) Values (21, 'Taxes Payable', 'N', 3, 'Current Liabilities', 'N', 'C');
Insert Into [AccountsGroup] ([AccountsGroupID], [AccountsGroupName], [PrimaryGroup], [UnderGroupID], [UnderGroup], [Tag], [DC]) Values (22, 'Purchases', 'N', 9, 'Profit and Loss', 'N', 'D');
Insert Into [AccountsGroup] ([AccountsGroupID], [AccountsGroupName], [PrimaryGroup], [UnderGroupID], [UnderGroup], [Tag], [DC]) Values (23, 'Sales', 'N', 9, 'Profit and Loss', 'N', 'C');
Insert Into [AccountsGroup] ([AccountsGroupID], [AccountsGroupName], [PrimaryGroup], [UnderGroupID], [UnderGroup], [Tag], [DC]) Values (24, 'Direct Expenses', 'N', 9, 'Profit and Loss', 'N', 'D');
Insert Into [AccountsGroup] ([AccountsGroupID], [AccountsGroupName], [PrimaryGroup], [UnderGroupID], [UnderGroup], [Tag], [DC]) Values (25, 'Expenses (Indirect/Admn.)', 'N', 9, 'Profit and Loss', 'N', 'D');
Insert Into [AccountsGroup] ([AccountsGroupID], [AccountsGroupName], [PrimaryGroup], [UnderGroupID], [UnderGroup], [Tag], [DC]) Values (26, 'Direct Income', 'N', 9, 'Profit and Loss', 'N', 'C');
Insert Into [AccountsGroup] ([AccountsGroupID], [AccountsGroupName], [PrimaryGroup], [UnderGroupID], [UnderGroup], [Tag], [DC]) Values (27, 'Income (Indirect)', 'N', 9, 'Profit and Loss', 'N', 'C');
Insert Into [AccountsGroup] ([AccountsGroupID], [AccountsGroupName], [PrimaryGroup], [UnderGroupID], [UnderGroup], [Tag], [DC]) Values (28, 'Bank Accounts 2', 'N', 2, 'Current Assets', 'N', 'D');
Insert Into [AccountsGroup] ([AccountsGroupID], [AccountsGroupName], [PrimaryGroup], [UnderGroupID], [UnderGroup], [Tag], [DC]) Values (97, 'Students', 'N', 16, 'Sundry Debtors', 'N', 'D');
Insert Into [AccountsGroup] ([AccountsGroupID], [AccountsGroupName], [PrimaryGroup], [UnderGroupID], [UnderGroup], [Tag], [DC]) Values (99, 'Parties', 'N', 16, 'Sundry Debtors', 'N', 'D');
Insert Into [AccountsGroup] ([AccountsGroupID], [AccountsGroupName], [PrimaryGroup], [UnderGroupID], [UnderGroup], [Tag], [DC]) Values (100, 'Other Accounts', 'N', 2, 'Current Assets', 'N', 'D');

-- Predefined accounts: 1 cash, 2 closing stock, 3 profit and loss (a
-- balance-sheet group, so last year's result shows there), 5 purchases,
-- 7 bank charges, 42 discount and the advantage of a giving, 86, 90, 91 the
-- fees accounts. 92, 989, 990 and 991 come from the structure upgrade.
Insert Into [Account] ([AccountID], [AccountName], [PrintName], [AccountsGroupID], [AccountsGroupName], [PartyType], [OpBal], [DC], [OpBal1], [DC1], [Tag], [BillByBill]) Values (1, 'Cash', 'Cash', 11, 'Cash', 'N.A.', 0, 'D', 0, 'D', 'N', False);
Insert Into [Account] ([AccountID], [AccountName], [PrintName], [AccountsGroupID], [AccountsGroupName], [PartyType], [OpBal], [DC], [OpBal1], [DC1], [Tag], [BillByBill]) Values (2, 'Closing Stock', 'Closing Stock', 15, 'Stock', 'N.A.', 0, 'D', 0, 'D', 'N', False);
Insert Into [Account] ([AccountID], [AccountName], [PrintName], [AccountsGroupID], [AccountsGroupName], [PartyType], [OpBal], [DC], [OpBal1], [DC1], [Tag], [BillByBill]) Values (3, 'Profit and Loss A/c', 'Profit and Loss A/c', 3, 'Current Liabilities', 'N.A.', 0, 'D', 0, 'D', 'N', False);
Insert Into [Account] ([AccountID], [AccountName], [PrintName], [AccountsGroupID], [AccountsGroupName], [PartyType], [OpBal], [DC], [OpBal1], [DC1], [Tag], [BillByBill]) Values (5, 'Purchases', 'Purchases', 22, 'Purchases', 'N.A.', 0, 'D', 0, 'D', 'N', False);
Insert Into [Account] ([AccountID], [AccountName], [PrintName], [AccountsGroupID], [AccountsGroupName], [PartyType], [OpBal], [DC], [OpBal1], [DC1], [Tag], [BillByBill]) Values (7, 'Bank Charges', 'Bank Charges', 25, 'Expenses (Indirect/Admn.)', 'N.A.', 0, 'D', 0, 'D', 'N', False);
Insert Into [Account] ([AccountID], [AccountName], [PrintName], [AccountsGroupID], [AccountsGroupName], [PartyType], [OpBal], [DC], [OpBal1], [DC1], [Tag], [BillByBill]) Values (42, 'Discount', 'Discount', 25, 'Expenses (Indirect/Admn.)', 'N.A.', 0, 'D', 0, 'D', 'N', False);
Insert Into [Account] ([AccountID], [AccountName], [PrintName], [AccountsGroupID], [AccountsGroupName], [PartyType], [OpBal], [DC], [OpBal1], [DC1], [Tag], [BillByBill]) Values (86, 'Transport Fees', 'Transport Fees', 27, 'Income (Indirect)', 'N.A.', 0, 'D', 0, 'D', 'N', False);
Insert Into [Account] ([AccountID], [AccountName], [PrintName], [AccountsGroupID], [AccountsGroupName], [PartyType], [OpBal], [DC], [OpBal1], [DC1], [Tag], [BillByBill]) Values (90, 'Late Fees', 'Late Fees', 27, 'Income (Indirect)', 'N.A.', 0, 'D', 0, 'D', 'N', False);
Insert Into [Account] ([AccountID], [AccountName], [PrintName], [AccountsGroupID], [AccountsGroupName], [PartyType], [OpBal], [DC], [OpBal1], [DC1], [Tag], [BillByBill]) Values (91, 'Fees Concession', 'Fees Concession', 25, 'Expenses (Indirect/Admn.)', 'N.A.', 0, 'D', 0, 'D', 'N', False);
-- Every other text empty and every other number 0, as the Null repair would
-- leave them; "Audited Upto" (OD1) the zero date, that is none.
Update [Account] Set
    [Address] = '',
    [Address2] = '',
    [City] = '',
    [State] = '',
    [Phone] = '',
    [Mobile] = '',
    [Email] = '',
    [CSTNo] = '',
    [ITPAN] = '',
    [TINNo] = '',
    [DLNo1] = '',
    [DLNo2] = '',
    [TDSCategoryName] = '',
    [PayeeName] = '',
    [OT1] = '',
    [OT2] = '',
    [OT3] = '',
    [OT4] = '',
    [OT5] = '',
    [OT6] = '',
    [OT7] = '',
    [OM1] = '',
    [FormNo] = '',
    [RegnNo] = '',
    [RollNo] = '',
    [FirstName] = '',
    [LastName] = '',
    [Sex] = '',
    [CasteName] = '',
    [HouseName] = '',
    [SectionName] = '',
    [CategoryName] = '',
    [RouteName] = '',
    [ClassName] = '',
    [Address1] = '',
    [City1] = '',
    [Phone1] = '',
    [ReportC] = '',
    [CC] = '',
    [TC] = '',
    [DobCertificate] = '',
    [Remarks1] = '',
    [FName] = '',
    [FQualification] = '',
    [FOccupation] = '',
    [FMobile] = '',
    [MName] = '',
    [MQualification] = '',
    [MOccupation] = '',
    [MMobile] = '',
    [SName] = '',
    [Remarks2] = '',
    [LastExam] = '',
    [Year] = '',
    [Status] = '',
    [Marks] = '',
    [Board] = '',
    [Photo] = '',
    [FPhoto] = '',
    [MPhoto] = '',
    [CreditLimit] = 0,
    [BillLimit] = 0,
    [CreditDaysSale] = 0,
    [CreditDaysPurchase] = 0,
    [TDSCategoryID] = 0,
    [PayeeID] = 0,
    [AnnualDR] = 0,
    [HalfYearlyDR] = 0,
    [ON1] = 0,
    [PartyCode] = 0,
    [TalentID] = 0,
    [MembershipID] = 0,
    [NeedID] = 0,
    [CasteID] = 0,
    [HouseID] = 0,
    [SectionID] = 0,
    [CategoryID] = 0,
    [RouteID] = 0,
    [ClassID] = 0,
    [OD1] = #1899,12,30#;

-- The settings row. Columns without a value here stay Null, which every
-- reader takes as the default behaviour. Columns the upgrade adds get their
-- values in org-upgraded/.
Insert Into [Options] ([OptionsID], [OT6], [OT8], [OT9], [OT10], [OT15], [OT16], [OT33], [ON7], [ClosingStockValuation], [BillFooter1], [BillFooter3], [ItemValuationPrice], [AllowRestrictedEntries], [PrintCompanyName], [AskForBillPrinting], [PrintWhat], [N12]) Values (1, '', 'N', 'N', 'N', 'Show Max Date', 'dd/mm/yyyy', 'N', 0, 'Automatic', 'Automatic', '', 'Average', 'N', 'Y', 'Y', 'Bill', 0);

-- Numbering: "Automatic" for the kinds the numbering window offers; the
-- others are never used.
Insert Into [VoucherNumbering] ([Purchase], [Sale], [PurchaseReturn], [SaleReturn], [Payment], [Receipt], [Journal], [Contra], [DebitNote], [CreditNote], [SaleChallan], [PurchaseChallan], [OT1]) Values ('Automatic', 'Automatic', 'Automatic', 'Automatic', 'Automatic', 'Automatic', 'Automatic', 'Automatic', 'Automatic', 'Automatic', 'Automatic', 'Automatic', 'Automatic');

-- A save that would make cash negative looks this row up.
Insert Into [Warning] ([Event], [Action]) Values ('Cash Negative', 'Warning Only');

-- Monthly closing stock, January to December.
Insert Into [ClosingStock] ([Month], [ClosingStockValue], [DC]) Values (1, 0, 'D');
Insert Into [ClosingStock] ([Month], [ClosingStockValue], [DC]) Values (2, 0, 'D');
Insert Into [ClosingStock] ([Month], [ClosingStockValue], [DC]) Values (3, 0, 'D');
Insert Into [ClosingStock] ([Month], [ClosingStockValue], [DC]) Values (4, 0, 'D');
Insert Into [ClosingStock] ([Month], [ClosingStockValue], [DC]) Values (5, 0, 'D');
Insert Into [ClosingStock] ([Month], [ClosingStockValue], [DC]) Values (6, 0, 'D');
Insert Into [ClosingStock] ([Month], [ClosingStockValue], [DC]) Values (7, 0, 'D');
Insert Into [ClosingStock] ([Month], [ClosingStockValue], [DC]) Values (8, 0, 'D');
Insert Into [ClosingStock] ([Month], [ClosingStockValue], [DC]) Values (9, 0, 'D');
Insert Into [ClosingStock] ([Month], [ClosingStockValue], [DC]) Values (10, 0, 'D');
Insert Into [ClosingStock] ([Month], [ClosingStockValue], [DC]) Values (11, 0, 'D');
Insert Into [ClosingStock] ([Month], [ClosingStockValue], [DC]) Values (12, 0, 'D');
