-- Organisation database: indexes.
--
-- Unique: the identifiers the program numbers its records by, so a second row
-- under one identifier is refused (3022) instead of stored. The upgrade makes
-- each of these again in a file that lacks it (and those of the tables it
-- makes itself).
-- Account and Users.UserName are relied on by name: a second fixed account
-- 991 and a second user of one name must fail.
Create Unique Index [AccountID] On [Account] ([AccountID]);
Create Unique Index [AccountsGroupID] On [AccountsGroup] ([AccountsGroupID]);
Create Unique Index [VoucherID] On [Voucher] ([VoucherID]);
Create Unique Index [UserName] On [Users] ([UserName]);
Create Unique Index [UserID] On [Users] ([UserID]);
Create Unique Index [PositionID] On [Position] ([PositionID]);
Create Unique Index [Month] On [ClosingStock] ([Month]);
Create Unique Index [FamilyID] On [Family] ([FamilyID]);
Create Unique Index [PersonID] On [Person] ([PersonID]);
Create Unique Index [AttachmentID] On [Attachment] ([AttachmentID]);
Create Unique Index [MaritalStatusID] On [MaritalStatus] ([MaritalStatusID]);
Create Unique Index [PersonGroupID] On [PersonGroup] ([PersonGroupID]);
Create Unique Index [TalentID] On [Talent] ([TalentID]);
Create Unique Index [MembershipID] On [Membership] ([MembershipID]);
Create Unique Index [NeedID] On [Need] ([NeedID]);
Create Unique Index [VoucherID] On [Pledge] ([VoucherID]);
Create Unique Index [BillSundryID] On [BillSundry] ([BillSundryID]);
Create Unique Index [PayeeID] On [Payee] ([PayeeID]);
Create Unique Index [TDSCategoryID] On [TDSCategory] ([TDSCategoryID]);
Create Unique Index [ClassID] On [Class] ([ClassID]);
Create Unique Index [CasteID] On [Caste] ([CasteID]);
Create Unique Index [CategoryID] On [Category] ([CategoryID]);
Create Unique Index [HouseID] On [House] ([HouseID]);
Create Unique Index [RouteID] On [Route] ([RouteID]);
Create Unique Index [SectionID] On [Section] ([SectionID]);
Create Unique Index [FeesID] On [Fees] ([FeesID]);
Create Unique Index [BookID] On [Book] ([BookID]);
Create Unique Index [BookVoucherID] On [BookVoucher] ([BookVoucherID]);

-- Postings: balances and ledgers read an account's rows by date, a voucher's
-- rows are read and deleted by voucher, day books and registers go by date.
-- The side and amount in the account index let a balance be summed from the
-- index alone, without reading the rows.
Create Index [AccountID_Date] On [Tran] ([AccountID], [Date], [DC], [Amount]);
Create Index [VoucherID] On [Tran] ([VoucherID]);
Create Index [Date] On [Tran] ([Date]);
Create Index [Date] On [Voucher] ([Date]);
Create Index [TransactionType_VchNo] On [Voucher] ([TransactionType], [VchNo]);
-- The giving and pledge windows list one kind's entries of a day and step to
-- the nearest day that has any.
Create Index [TransactionType_Date] On [Voucher] ([TransactionType], [Date]);
Create Index [TransactionType_Date] On [Pledge] ([TransactionType], [Date]);
-- A voucher save moves the YN3 marks to YN2: only the marked rows are read.
Create Index [YN3] On [Voucher] ([YN3]);
-- The bank-name lists of the quick and giving windows, and the cheque-number
-- look-ups of a kind.
Create Index [BankName] On [Voucher] ([BankName]);
Create Index [TransactionType_ChequeNo] On [Voucher] ([TransactionType], [ChequeNo]);
Create Index [AccountID_DueDate] On [Ref] ([AccountID], [DueDate]);
-- A bill's totals and balances read its rows by reference.
Create Index [RefID] On [Ref] ([RefID]);
Create Index [VoucherID] On [Ref] ([VoucherID]);
Create Index [VoucherID] On [Transaction] ([VoucherID]);
-- The challans of a bill, found by the bill they are linked to.
Create Index [StockID] On [Voucher] ([StockID]);
-- A party's bills (the cash bills of its statement).
Create Index [PartyID] On [Voucher] ([PartyID]);
Create Index [ItemID_Date] On [Transaction] ([ItemID], [Date]);
Create Index [VoucherID] On [BillSundryTransaction] ([VoucherID]);
Create Index [VoucherID] On [FeesTransaction] ([VoucherID]);
-- A student's fees balance reads the vouchers of its party; a new fees
-- receipt takes the largest receipt number and settles it at the save.
Create Index [AccountID] On [Voucher] ([AccountID]);
Create Index [ReceiptNo] On [Voucher] ([ReceiptNo]);
Create Index [PersonID] On [Pledge] ([PersonID]);
-- A family's persons (the household tree), a person by envelope number, a
-- person's links and attachments.
Create Index [FamilyID] On [Person] ([FamilyID]);
Create Index [EnvNo] On [Person] ([EnvNo]);
Create Index [PersonID_MasterType_MasterID] On [Master] ([PersonID], [MasterType], [MasterID]);
Create Index [PersonID] On [Attachment] ([PersonID]);
Create Index [AccountsGroupID] On [Account] ([AccountsGroupID]);
Create Index [UnderGroupID] On [AccountsGroup] ([UnderGroupID]);
-- The library: a copy by accession number (every issue and return looks it
-- up), the registers by kind and period, a return by its issue, a copy's and
-- a member's entries.
Create Index [AccessionNo] On [Book] ([AccessionNo]);
Create Index [TransactionType_Date] On [BookVoucher] ([TransactionType], [Date]);
Create Index [IssueID] On [BookVoucher] ([IssueID]);
Create Index [BookID] On [BookVoucher] ([BookID]);
Create Index [CardID] On [BookVoucher] ([CardID]);
-- The purchase window reads its transport, payment terms and station lists
-- once, and each save or deletion looks up the texts it wrote or removed.
Create Index [Transport] On [Voucher] ([Transport]);
Create Index [PaymentTerms] On [Voucher] ([PaymentTerms]);
Create Index [Station] On [Voucher] ([Station]);
