-- Organisation database: households, persons, member lists and pledges.

-- Households. The id comes first: groups offer every column but the first.
Create Table [Family] (
    [FamilyID] Double,
    [FamilyName] Text(255),
    [FamilyType] Text(255),
    [FAddress1] Text(255),
    [FAddress2] Text(255),
    [FCity] Text(255),
    [FState] Text(255),
    [FZipcode] Text(255),
    [FCountry] Text(255),
    [FDistrict] Text(255),
    [FPhone1] Text(255),
    [FPhone2] Text(255),
    [FEmail] Text(255),
    [AAddress1] Text(255),
    [AAddress2] Text(255),
    [ACity] Text(255),
    [AState] Text(255),
    [AZipCode] Text(255),
    [ACountry] Text(255),
    [ADistrict] Text(255),
    [APhone1] Text(255),
    [APhone2] Text(255),
    [AEmail] Text(255),
    [VididoMailbox] Text(255),
    [PublishInDirectories] Text(255),
    [Restrictions] Text(255),
    [PublishEmail] Text(255),
    [DoNotContact] Text(255),
    [InactiveFamily] Text(255),
    [IncludeSpouseName] Text(255),
    [HeardFrom] Text(255),
    [PhotoPath] Memo
);

-- Persons, in the order they are written; the id first.
Create Table [Person] (
    [PersonID] Double,
    [PersonName] Text(255),
    [FamilyID] Double,
    [EnvNo] Double,
    [Title] Text(255),
    [FirstName] Text(255),
    [MiddleName] Text(255),
    [LastName] Text(255),
    [Suffix] Text(255),
    [PrefferedName] Text(255),
    [MaidenName] Text(255),
    [Salutation] Text(255),
    [Gender] Text(255),
    [MaritalStatusID] Double,
    [MaritalStatusName] Text(255),
    [Authority] Text(255),
    [DOB] DateTime,
    [DOM] DateTime,
    [Employer] Text(255),
    [Occupation] Text(255),
    [WorkPhone] Text(255),
    [Ext] Text(255),
    [Fax] Text(255),
    [Mobile] Text(255),
    [Phone1] Text(255),
    [Phone2] Text(255),
    [EmailWork] Text(255),
    [EmailHome] Text(255),
    [WebPage] Text(255),
    [PublishEmailWork] Text(255),
    [PublishEmailHome] Text(255),
    [MembershipID] Double,
    [MembershipName] Text(255),
    [MemberSince] DateTime,
    [Prospect] Text(255),
    [Visitor] Text(255),
    [StaffMember] Text(255),
    [LifeVerse] Text(255),
    [Deceased] Text(255),
    [DeceasedDate] DateTime,
    [PhotoPath] Memo,
    [PersonGroupID] Double
);

-- Links of a person to talents, needs and person groups.
Create Table [Master] (
    [PersonID] Double,
    [PersonName] Text(255),
    [FamilyID] Double,
    [MasterType] Text(255),
    [MasterID] Double,
    [MasterName] Text(255)
);

Create Table [Attachment] (
    [PersonID] Double,
    [PersonName] Text(255),
    [FamilyID] Double,
    [AttachmentID] Double,
    [AttachmentName] Text(255),
    [FilePath] Memo
);

Create Table [MaritalStatus] (
    [MaritalStatusID] Double,
    [MaritalStatusName] Text(255)
);

Create Table [PersonGroup] (
    [PersonGroupID] Double,
    [PersonGroupName] Text(255),
    [Description] Text(255)
);

Create Table [Talent] (
    [TalentID] Double,
    [TalentName] Text(255),
    [Tag] Text(255),
    [Description] Text(255)
);

Create Table [Membership] (
    [MembershipID] Double,
    [MembershipName] Text(255),
    [Description] Text(255)
);

Create Table [Need] (
    [NeedID] Double,
    [NeedName] Text(255),
    [Description] Text(255)
);

Create Table [Pledge] (
    [VoucherID] Double,
    [TransactionType] Text(255),
    [EnvNo] Double,
    [Date] DateTime,
    [AccountID] Double,
    [AccountName] Text(255),
    [PersonID] Double,
    [PersonName] Text(255),
    [FromDate] DateTime,
    [ToDate] DateTime,
    [TotalAmount] Double,
    [LongNarration] Memo,
    [Frequency] Text(255)
);
