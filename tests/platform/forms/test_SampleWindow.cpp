// The sample window as a person sees it.

#include "SampleFixture.h"
#include "platform/forms/ComboBox.h"

#include <QFileInfo>
#include <QImage>

namespace palvo::test {
namespace {

// Fills the form by typing, clicking and direct setters, saves, then checks the grabbed picture's
// size and the state left in the form.
TEST_F(SampleWindow, GrabsToAPicture)
{
    typeText(form->txtName, QStringLiteral("Harvest"));
    typeText(form->txtCode, QStringLiteral("h1"));
    chooseComboItem(form->cboGroup, QStringLiteral("Cash"));
    form->txtAmount->setText(QStringLiteral("1500"));
    form->chkActive->setValue(forms::vbGrayed);
    form->dtpDate->setValue(QDate(2024, 3, 31));
    click(form->cmdSave);
    form->LV1->setCheckboxes(true);
    form->LV1->ListItems(2).setChecked(true);
    click(form->LV1, form->LV1->ListItems(4).item());

    const QString path = grabToPng(form, QStringLiteral("frmSample"));
    ASSERT_FALSE(path.isEmpty());
    const QImage shot(path);
    // The grab is given the form but covers the whole host window. An unreadable file would load
    // as a null image, 0 by 0, and fail here too.
    EXPECT_EQ(shot.size(), host->size());
    EXPECT_EQ(form->size(), QSize(520, 380));   // the size the window gave itself
    // At 96 dpi a pixel is 15 twips, so 12 twips is 0.8, rounded to 1.
    EXPECT_EQ(form->subWindow()->pos(), QPoint(0, 1));   // top left, 12 twips down
    EXPECT_EQ(form->LV1->ListItems(4).SubItems(1), QStringLiteral("1500.00"));
    EXPECT_EQ(form->txtCode->text(), QStringLiteral("H1"));
}

} // namespace
} // namespace palvo::test
