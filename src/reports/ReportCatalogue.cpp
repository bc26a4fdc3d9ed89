/*
 * Holds the fixed table of reports and answers lookups by report number. The compact constant rows
 * are expanded once, on the first request, into CatalogueEntry values in which the short codes of
 * the text column have become a flag and a design name. findReport then does a binary search in
 * that shared list, so it depends on the rows standing in ascending number order. The list is
 * never changed after it is built, and callers of findReport receive a copy of the entry.
 */
#include "reports/ReportCatalogue.h"

#include <algorithm>

namespace palvo {

namespace {

using S = StagingSource;

// The text column: "=" the same design, "+" its DOS twin, "-" listed without
// a design, "" not in the text list; anything else names the text design.
struct Row {
    // The search key: unique and ascending through the table. It is a short, so a new number must
    // not exceed 32767.
    short number;
    // Not unique: 41 and 42 share crtFormVat15, and 627 and 802 share crtBillRegister, so a design
    // name does not lead back to one number.
    const char* design;   // "" none
    S source;
    // Independent of the design column: 16 has a design but "-" here, so it is in the text list
    // without a text design, while 163 has a design and is not in that list at all.
    const char* text;
};

// Keep the numbers strictly ascending across the group comments, because findReport searches by
// halving and nothing sorts the rows or checks their order. A row out of place could be missed or
// hide others, and of two rows with the same number only the first would be found. Gaps are
// allowed and mean that the number is unknown, as with 13. Use "=" and "+" only beside a design:
// with an empty one, "+" would produce the bare name "DOS".
constexpr Row kRows[] = {
    // Accounts, books, stock, registers and tax forms
    {1, "crtFormVat16", S::Printing, "="},
    {2, "crtFormVat18", S::Printing, "="},
    {3, "crtFormVat19", S::Printing, "="},
    {4, "", S::Printing, "-"},
    {5, "", S::Printing, "-"},
    {6, "", S::Printing, "-"},
    {7, "", S::Printing, "-"},
    {8, "crtTrialBalanceClosing", S::Printing, "+"},
    {9, "crtDayBook", S::Printing, "+"},
    {10, "crtLedger2", S::Printing, "+"},
    {11, "crtSaleRegister", S::Printing, "+"},
    {12, "crtPaymentRegister", S::Printing, "+"},
    {14, "crtItemWiseStockDetailed", S::Printing, "crtItemWiseStockDOS"},
    {15, "crtAccountStatementDOS", S::Printing, "crtAccountStatement"},
    {16, "crtSaleTaxSummary", S::Printing, "-"},
    {17, "crtDayBookStock", S::Printing, "+"},
    {18, "crtDailyStock", S::Printing, "+"},
    {19, "crtStockRegister", S::Printing, "+"},
    {20, "crtStockValuation", S::Printing, "+"},
    {21, "crtRateList", S::Printing, "+"},
    {22, "crtMonthlySummary", S::Printing, "+"},
    {23, "crtPurchaseMonthlySummary", S::Printing, "+"},
    {24, "crtBalanceSheet", S::Printing, "+"},
    {25, "crtProfitLoss", S::Printing, "+"},
    {26, "crtSaleRegisterCash", S::Printing, "="},
    {27, "crtLedgerBillWise", S::Printing, "+"},
    {28, "crtFormTDS16A", S::Printing, "="},
    {29, "crtFormTDS26Q", S::Printing, "="},
    {30, "crtFormTDSDeductionDetails", S::Printing, "="},
    {31, "crtFormTDS26QAnnexure", S::Printing, "="},
    {32, "crtFormTDSBankChallan", S::Printing, "="},
    {33, "crtFormTDS27A", S::Printing, "="},
    {34, "crtFormTDSAuditReport", S::Printing, "="},
    {35, "crtProcessRegister", S::Printing, "="},
    {36, "crtProductUtilisation", S::Printing, "="},
    {38, "crtLedgerContinous", S::Printing, "="},
    {39, "crtOutStaindingRegister", S::Printing, "="},
    {40, "crtOutStaindingRegisterClassic", S::Printing, "="},
    {41, "crtFormVat15", S::Printing, "="},
    {42, "crtFormVat15", S::Printing, "="},
    {46, "crtSaleGroupWise", S::Printing, "="},
    {47, "crtCashBook", S::Printing, "+"},
    {48, "crtSimpleInterest", S::Printing, "+"},
    {49, "crtCollectionRegister", S::Printing, "+"},
    {51, "CrystalReport2", S::FormVat2, ""},
    {52, "CrystalReport3", S::FormVat2, ""},
    {63, "crtDailyAnalysis", S::Printing, "+"},
    {71, "crtFormVat1", S::Printing, "="},
    {83, "crtPendencyDetails", S::Printing, "="},
    {84, "crtPendencyReport1", S::Printing, "="},
    {86, "crtTradingAnalysis", S::Printing, "+"},
    {91, "crtFormIssuable", S::Printing, "="},
    {92, "crtHandyCashBook", S::Printing, "+"},
    {93, "crtLedgerContinous2", S::Printing, "crtLedgerContinous2dos"},
    {94, "crtDayBookDetailed", S::Printing, "+"},
    {101, "crtIFormRegister", S::Printing, "+"},
    {102, "crtJFormRegister", S::Printing, "+"},
    {104, "crtMarketFeesReport", S::Printing, "+"},
    {105, "crtGaddaWahi", S::Printing, "+"},
    {106, "crtHeapRegister", S::Printing, "+"},
    {107, "crtIFormList", S::Printing, "+"},
    {108, "crtBalanceSheetExpanded", S::Printing, "+"},
    {109, "crtBrokerReport", S::Printing, "="},
    {111, "crtSaleRegister1", S::Printing, "+"},
    {112, "crtSaleRegister2", S::Printing, "="},
    {114, "crtInterestCalculation", S::Printing, "+"},
    {115, "crtInterestCalculationOnBalance", S::Printing, "+"},
    {116, "crtIFormListPartyWise", S::Printing2, "+"},
    {118, "crtStockSummary", S::Printing, "+"},
    {122, "crtHandyLedger", S::Printing, "="},
    {127, "crtTrialBalanceConsolidated", S::Printing, "+"},
    {128, "crtReceipt", S::Printing, "+"},
    {129, "crtExpiryRegister", S::Printing, "="},
    {130, "crtReplacementRegister", S::Printing, "="},
    {131, "", S::Printing, "-"},
    {132, "crtStockStatusDOS", S::Printing, "crtStockStatus"},
    {133, "", S::Printing, "-"},
    {134, "", S::Printing, "-"},
    {141, "crtMultiSaleRegister", S::Printing, "+"},
    {154, "", S::Printing, "-"},
    {155, "", S::Printing, "-"},
    {156, "crtBatchWiseStock", S::Printing, "+"},
    {161, "crtTradingAccountDetailedDOS", S::Printing, "crtTradingAccountDetailed"},
    {162, "crtStockReport", S::Printing, "="},
    {163, "crtStockReportGrouped", S::Printing, ""},
    {171, "crtCapitalLedger", S::Printing, "="},
    {172, "crtSaleRegisterBillWise", S::Printing, "="},
    {173, "crtSaleSummaryItemWise", S::Printing, "+"},
    {174, "crtSaleSummaryGroupWise", S::Printing, "+"},
    {175, "crtStockReportProductWise", S::Printing, "="},
    {181, "crtOpeningStock", S::Printing, "="},
    {191, "crtFormIssuedRegister", S::Printing, "="},
    {192, "crtConsignmentSaleStatement", S::Printing, "="},
    {193, "crtConsignmentStockRegister", S::Printing, "="},
    {194, "crtConsignmentPurchaseStatement", S::Printing, "="},
    {195, "crtItemTrading", S::Printing, "="},
    {196, "crtBonusReport", S::Printing, "="},
    {197, "crtTrialBalanceSummary", S::Printing, "+"},
    {198, "crtTrialBalanceSummaryGrouped", S::Printing, "+"},
    {201, "crtOutStainding", S::Printing, "+"},
    {211, "crtSerialNoSales", S::Printing, "="},
    {212, "crtSerialNoSalesItemWise", S::Printing, "="},
    {214, "crtSerialNoRegister", S::Printing, "="},
    {215, "crtItemsList", S::Printing, "="},
    {216, "crtDepriciationChart", S::Printing, "="},
    {217, "crtFormVat23New", S::Printing, "="},
    {218, "crtFormVat24New", S::Printing, "="},
    {219, "crtTrialBalanceDetailed", S::Printing, "="},
    {220, "crtVatSummary", S::Printing, "+"},
    {221, "crtRateListPartyWise", S::Printing, "="},
    {222, "crtProductionPlanning", S::Printing, "="},
    {223, "crtMillingRegister", S::Printing, "+"},
    {224, "crtStockJournal", S::Printing, "-"},
    {225, "crtPartyWiseList", S::Printing, "+"},
    {226, "crtTrialBalanceGrouped", S::Printing, "+"},
    {227, "crtItemWiseStock", S::Printing, "="},
    {228, "crtMallKhataRegister", S::Printing, "+"},
    {229, "crtMallKhataSummary", S::Printing, "+"},
    {230, "crtItemWiseMallKhata", S::Printing, "+"},
    {231, "crtSaleSummary", S::Printing, "+"},
    {232, "crtSaleSummaryGrouped", S::Printing, "+"},
    {233, "crtStockInRegister", S::Printing, "="},
    {234, "crtStockLedger", S::Printing, "="},
    {235, "crtStockProfitabilityRegister", S::Printing, "="},
    {236, "crtDailySaleStatement", S::Printing, "="},
    {237, "crtConsignmentSaleRegister", S::Printing, "="},
    {238, "crtLedgerBillWise2", S::Printing, "="},
    {239, "crtTDSReportGrouped", S::Printing, "="},
    // VAT worksheet and forms
    {401, "crtFormVatWorksheet", S::Printing, "="},
    {501, "crtFormDVat30", S::Printing, "="},
    {502, "crtFormDVat31", S::Printing, "="},
    {503, "crtFormDVat4", S::Printing, "="},
    {504, "crtFormDVat6", S::Printing, "="},
    {505, "crtFormDVat7", S::Printing, "="},
    {506, "crtFormDVat35B", S::Printing, "="},
    {601, "crtFormHRVatR1", S::Printing, "="},
    {602, "crtFormHRVatLP1", S::Printing, "="},
    {603, "crtFormHRVatLP2", S::Printing, "="},
    {604, "crtFormHRVatLP3", S::Printing, "="},
    {605, "crtFormHRVatLP4", S::Printing, "="},
    {606, "crtFormHRVatLP5", S::Printing, "="},
    {607, "crtFormHRVatLP6", S::Printing, "="},
    {608, "crtFormHRVatLP7A", S::Printing, "="},
    {609, "crtFormHRVatLS1", S::Printing, "="},
    {610, "crtFormHRVatLS2A", S::Printing, "="},
    {611, "crtFormHRVatLS2B", S::Printing, "="},
    {612, "crtFormHRVatLS3", S::Printing, "="},
    {614, "crtFormHRVatLS5", S::Printing, "="},
    {615, "crtFormHRVatLS9", S::Printing, "="},
    {616, "crtFormHRVatLS4", S::Printing, "="},
    {617, "crtFormHRVatC4", S::Printing, "="},
    // Job work, purchase and production registers
    {618, "crtJobProcessTransferRegister", S::Printing, "="},
    {619, "crtJobProcessReceivablePartyWise", S::Printing, "="},
    {620, "crtRawMaterialReceivablePartyWise", S::Printing, "="},
    {621, "crtProcessLedger", S::Printing, "="},
    {622, "crtProcessLedgerTotal", S::Printing, "="},
    {623, "crtRawMaterialIssueRegister", S::Printing, "="},
    {624, "crtJobProcessIssueRegister", S::Printing, "="},
    {625, "crtPurchaseRegister", S::Printing, "="},
    {626, "crtPurchaseReport", S::Printing, "="},
    {627, "crtBillRegister", S::Printing, "="},
    {628, "crtPlantInRegister", S::Printing, "="},
    {629, "crtProfitability", S::Printing, ""},
    {701, "crtFormRajVat7", S::Printing, "="},
    {702, "crtFormRajVat8", S::Printing, "="},
    {703, "crtFormRajVat9", S::Printing, "="},
    {704, "crtFormRajVat48", S::Printing, "="},
    {705, "crtFormRajVat50", S::Printing, "="},
    {706, "crtFormRajVat11", S::Printing, "="},
    {707, "crtFormRajVat10", S::Printing, "="},
    {708, "crtFormRajVat7A", S::Printing, "="},
    {709, "crtFormRajVat8A", S::Printing, "="},
    {710, "crtFormRajVat10New1", S::Printing, "="},
    {751, "crtFormUPVATAnnexureA", S::Printing, "="},
    {752, "crtFormUPVATAnnexureB", S::Printing, "="},
    {753, "crtFormUPVat24", S::Printing, "="},
    // Pendency and other registers
    {801, "", S::Printing, ""},
    {802, "crtBillRegister", S::Printing, ""},
    {803, "", S::Printing, ""},
    {811, "", S::Printing, ""},
    {812, "", S::Printing, ""},
    {814, "", S::Printing, ""},
    {815, "crtPendencyReport", S::Printing, ""},
    {816, "crtCompanyRateDifference", S::Printing, "="},
    // School fees
    {911, "crtFeesRegister", S::Printing, "="},
    {912, "crtFeesMonthlySummary", S::Printing, "="},
    {913, "crtFeesDues", S::Printing, "="},
    {921, "crtBalanceFeesReport", S::Printing, "="},
    {922, "crtReceiptBook", S::Printing, "="},
    {923, "crtFeesStructure", S::Printing, "="},
    {924, "crtFeesHeadWiseConcession", S::Printing, "="},
    {925, "crtConcessionRegister", S::Printing, "="},
    {926, "crtFeesCard", S::Printing, "="},
    {927, "crtFeesSummary", S::Printing, "="},
    {928, "crtCategoryWiseDetails", S::Printing, "="},
    {929, "crtClassReport", S::Printing, "="},
    // The external report file
    {kExternalReportNumber, "", S::External, ""},
};

// Expands the rows one for one and in the same order, so the sorting of kRows carries over to the
// result. Row 8, crtTrialBalanceClosing with "+", becomes an entry in the text list whose text
// design is crtTrialBalanceClosingDOS.
std::vector<CatalogueEntry> build()
{
    std::vector<CatalogueEntry> out;
    // The final size is known, so the vector is allocated once and does not move its entries while
    // it grows.
    out.reserve(std::size(kRows));
    for (const Row& r : kRows) {
        CatalogueEntry e;
        e.number = r.number;
        // An empty literal gives an empty string, which is what hasDesign tests. The names must
        // stay within Latin-1 to be read correctly here.
        e.design = QString::fromLatin1(r.design);
        e.source = r.source;
        const QString text = QString::fromLatin1(r.text);
        // Taken from the raw code, before it is decoded: "-" counts as listed although its text
        // design stays empty, so an empty textDesign alone does not show whether the number is in
        // the list.
        e.inTextList = !text.isEmpty();
        // The codes are compared whole, so a name is taken literally: 14 gets crtItemWiseStockDOS
        // as written, with no suffix added. The "DOS" twin is not always on the text side; 15 has
        // crtAccountStatementDOS as its design and crtAccountStatement as its text design. An
        // empty code reaches the last branch and merely assigns an empty name.
        if (text == u"=")
            e.textDesign = e.design;
        else if (text == u"+")
            e.textDesign = e.design + QStringLiteral("DOS");
        else if (text != u"-")
            e.textDesign = text;
        out.push_back(e);
    }
    return out;
}

} // namespace

// Maps the source to a table name. Printing and External both give "Printing", so code that must
// tell the external report from the others has to look at source, not at this name.
QString CatalogueEntry::stagingTable() const
{
    // There is no default label, which lets a compiler warn when a new StagingSource has no case.
    // Until it gets one, such a value would leave the switch and be given "Printing".
    switch (source) {
    case StagingSource::Printing2: return QStringLiteral("Printing2");
    case StagingSource::FormVat2: return QStringLiteral("FormVat2");
    case StagingSource::Printing:
    case StagingSource::External: break;
    }
    return QStringLiteral("Printing");
}

// Gives the one shared list by reference. It stays valid until the program ends, so callers may
// keep pointers to its entries.
const std::vector<CatalogueEntry>& reportCatalogue()
{
    // Built on the first call and reused afterwards. The language guarantees that this
    // initialisation runs once even when several threads arrive together, and since the list is
    // const, later reads need no lock.
    static const std::vector<CatalogueEntry> rows = build();
    return rows;
}

// Finding an entry does not mean there is something to print: 4, 801 and 1001 are found but have
// no design, so callers need hasDesign as well. An int that does not fit a short is simply not
// found, because the number is widened for the comparison and the argument is never narrowed.
std::optional<CatalogueEntry> findReport(int number)
{
    const auto& rows = reportCatalogue();
    // Finds the first entry whose number is not below the one asked for, which is either the match
    // or the next higher number.
    const auto it = std::lower_bound(rows.begin(), rows.end(), number,
                                     [](const CatalogueEntry& e, int n) { return e.number < n; });
    // The end test must come first, since a number above 1001 leaves no entry to read. The second
    // test catches gaps: 13 lands on 14, and 0 or a negative number lands on 1, and both give no
    // result.
    if (it == rows.end() || it->number != number)
        return std::nullopt;
    // Returns a copy, so a caller can alter its entry without touching the catalogue. The strings
    // are implicitly shared by Qt, which keeps the copy cheap.
    return *it;
}

} // namespace palvo
