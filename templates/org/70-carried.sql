-- Organisation database: tables only the year and session roll-overs and the
-- master copy carry, whole and by position. No column is read by name; the
-- shape is fixed for ever, since every year's database must match it.

Create Table [AdditionalPrice] (
    [AdditionalPriceID] Double,
    [AdditionalPriceName] Text(255),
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

Create Table [Barcode] (
    [BarcodeID] Double,
    [BarcodeName] Text(255),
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

Create Table [BardanaType] (
    [BardanaTypeID] Double,
    [BardanaTypeName] Text(255),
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

Create Table [BatchPrice] (
    [BatchPriceID] Double,
    [BatchPriceName] Text(255),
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

Create Table [BillSundry1] (
    [BillSundry1ID] Double,
    [BillSundry1Name] Text(255),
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

Create Table [BillSundry2] (
    [BillSundry2ID] Double,
    [BillSundry2Name] Text(255),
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

Create Table [ByProducts] (
    [ByProductsID] Double,
    [ByProductsName] Text(255),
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

Create Table [DefaultBillSundry] (
    [DefaultBillSundryID] Double,
    [DefaultBillSundryName] Text(255),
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

Create Table [Division] (
    [DivisionID] Double,
    [DivisionName] Text(255),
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

Create Table [Doctor] (
    [DoctorID] Double,
    [DoctorName] Text(255),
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

Create Table [Feature] (
    [FeatureID] Double,
    [FeatureName] Text(255),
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

Create Table [Godown] (
    [GodownID] Double,
    [GodownName] Text(255),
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

Create Table [Items1] (
    [Items1ID] Double,
    [Items1Name] Text(255),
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

Create Table [Market] (
    [MarketID] Double,
    [MarketName] Text(255),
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

Create Table [Material] (
    [MaterialID] Double,
    [MaterialName] Text(255),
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

Create Table [MaterialGroup] (
    [MaterialGroupID] Double,
    [MaterialGroupName] Text(255),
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

Create Table [OptionalFields] (
    [OptionalFieldsID] Double,
    [OptionalFieldsName] Text(255),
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

Create Table [Options1] (
    [Options1ID] Double,
    [Options1Name] Text(255),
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

Create Table [Pack] (
    [PackID] Double,
    [PackName] Text(255),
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

Create Table [Packing] (
    [PackingID] Double,
    [PackingName] Text(255),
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

Create Table [PartySettings] (
    [PartySettingsID] Double,
    [PartySettingsName] Text(255),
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

Create Table [Price] (
    [PriceID] Double,
    [PriceName] Text(255),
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

Create Table [Process] (
    [ProcessID] Double,
    [ProcessName] Text(255),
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

Create Table [Profile] (
    [ProfileID] Double,
    [ProfileName] Text(255),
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

Create Table [PurchaseType1] (
    [PurchaseType1ID] Double,
    [PurchaseType1Name] Text(255),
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

Create Table [Rack] (
    [RackID] Double,
    [RackName] Text(255),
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

Create Table [RawMaterial] (
    [RawMaterialID] Double,
    [RawMaterialName] Text(255),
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

Create Table [Salesman] (
    [SalesmanID] Double,
    [SalesmanName] Text(255),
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

Create Table [SaleType1] (
    [SaleType1ID] Double,
    [SaleType1Name] Text(255),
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

Create Table [Salt] (
    [SaltID] Double,
    [SaltName] Text(255),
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

Create Table [STForm] (
    [STFormID] Double,
    [STFormName] Text(255),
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

Create Table [TDSRates] (
    [TDSRatesID] Double,
    [TDSRatesName] Text(255),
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

Create Table [TransactionType] (
    [TransactionTypeID] Double,
    [TransactionTypeName] Text(255),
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

Create Table [Unit] (
    [UnitID] Double,
    [UnitName] Text(255),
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

Create Table [UnitConversion] (
    [UnitConversionID] Double,
    [UnitConversionName] Text(255),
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

Create Table [VatSlab] (
    [VatSlabID] Double,
    [VatSlabName] Text(255),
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

Create Table [Village] (
    [VillageID] Double,
    [VillageName] Text(255),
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

Create Table [VoucherNumbering1] (
    [VoucherNumbering1ID] Double,
    [VoucherNumbering1Name] Text(255),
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

Create Table [VoucherType] (
    [VoucherTypeID] Double,
    [VoucherTypeName] Text(255),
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

Create Table [Activity] (
    [ActivityID] Double,
    [ActivityName] Text(255),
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

Create Table [Assessment] (
    [AssessmentID] Double,
    [AssessmentName] Text(255),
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

Create Table [Card] (
    [CardID] Double,
    [CardName] Text(255),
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

Create Table [Charges] (
    [ChargesID] Double,
    [ChargesName] Text(255),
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

Create Table [Commission] (
    [CommissionID] Double,
    [CommissionName] Text(255),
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

Create Table [Evaluation] (
    [EvaluationID] Double,
    [EvaluationName] Text(255),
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

Create Table [FeesConcession] (
    [FeesConcessionID] Double,
    [FeesConcessionName] Text(255),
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

Create Table [FeesHeadGroup] (
    [FeesHeadGroupID] Double,
    [FeesHeadGroupName] Text(255),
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

Create Table [FeesPlan] (
    [FeesPlanID] Double,
    [FeesPlanName] Text(255),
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

Create Table [Grade] (
    [GradeID] Double,
    [GradeName] Text(255),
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

Create Table [Group1] (
    [Group1ID] Double,
    [Group1Name] Text(255),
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

Create Table [JFormSetting] (
    [JFormSettingID] Double,
    [JFormSettingName] Text(255),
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

Create Table [Magazine] (
    [MagazineID] Double,
    [MagazineName] Text(255),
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

Create Table [RoutePlan] (
    [RoutePlanID] Double,
    [RoutePlanName] Text(255),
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

Create Table [ArrivalType] (
    [ArrivalTypeID] Double,
    [ArrivalTypeName] Text(255),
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

Create Table [CrateType] (
    [CrateTypeID] Double,
    [CrateTypeName] Text(255),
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

Create Table [Store] (
    [StoreID] Double,
    [StoreName] Text(255),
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
