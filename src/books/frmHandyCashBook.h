#pragma once

// The handy cash book: one cash or bank account day by day, each day a
// two-sided block with the balance brought forward and the day's receipts
// summed by kind on the left, its payments summed by kind and the balance
// carried forward on the right, and the totals of both sides.

#include "books/AccountBook.h"

#include <array>
#include <vector>

namespace palvo {

namespace forms {
class CheckBox;
}

class frmHandyCashBook : public AccountBookFrame {
    Q_OBJECT
public:
    frmHandyCashBook();

    forms::CheckBox* chkShow = nullptr;

protected:
    void setUpWindow() override;
    void runBook() override;
    void printBook() override;

private:
    using Row = std::array<QString, 6>;
    // allDates: a block for every day, else for days with postings only.
    void build(bool allDates);
    void BuildHandyCashBookAllDates() { build(true); }
    void BuildHandyCashBookEntryDates() { build(false); }
    void publish();

    std::vector<Row> rows_;
};

} // namespace palvo
