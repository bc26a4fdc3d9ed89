// Boxes go through the scripted service; errors in handlers reach the error box.

#include "SampleFixture.h"
#include "platform/forms/Guard.h"
#include "platform/forms/QtDialogs.h"
#include "platform/vb/Constants.h"
#include "platform/vb/Error.h"

#include <gtest/gtest-spi.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

#include <stdexcept>

namespace palvo::test {
namespace {

using vb::vbNo;
using vb::vbOK;
using vb::vbYes;

// Runs code that shows boxes without anyone at the screen. A test queues answers in a
// ScriptedDialogs, the code asks through forms::dialogs(), and each box is recorded for the test
// to read afterwards. Tests on the sample window use the fixture's boxes, while others install a
// service of their own for a scope. The Guard tests follow an exception from a body to the
// window's own box, the installed error handler or the plain box. That handler is shared by the
// whole program, so a test that sets one clears it again before it ends.
TEST_F(SampleWindow, AScriptedAnswerReachesTheHandler)
{
    click(form->LV1, form->LV1->ListItems(2).item());
    boxes.answer(QStringLiteral("Confirm Delete"), vbNo);
    click(form->cmdDelete);
    EXPECT_EQ(form->LV1->ListItemsCount(), 3);

    boxes.answer(QStringLiteral("Confirm Delete"), vbYes);
    click(form->cmdDelete);
    // Stops the test here if the row was not deleted, since the check on row 2 counts on the third
    // row having moved up.
    ASSERT_EQ(form->LV1->ListItemsCount(), 2);
    EXPECT_EQ(form->LV1->ListItems(2).Text(), QStringLiteral("Building Fund"));

    const ShownBox box = boxes.last();
    EXPECT_EQ(box.title, QStringLiteral("Delete"));
    EXPECT_EQ(box.icon(), vb::vbCritical);
    EXPECT_EQ(box.buttons(), vb::vbYesNo);
    EXPECT_EQ(box.defaultButton(), 1);
    EXPECT_EQ(boxes.messages(), (QStringList{"Confirm Delete", "Confirm Delete"}));
}

TEST_F(SampleWindow, ABoxNobodyExpectedFailsTheTest)
{
    // Passes only if the statement causes exactly one test failure with this text. The box is
    // still recorded, so the lines below can read it.
    EXPECT_NONFATAL_FAILURE(click(form->cmdSave), "Unexpected message box: \"Enter Name\"");
    EXPECT_EQ(boxes.last().text, QStringLiteral("Enter Name"));
    EXPECT_EQ(boxes.last().title, QStringLiteral("Palvo"));   // no title of its own
}

TEST(ScriptedDialogs, NoTestEverOpensARealBox)
{
    // The test main installs a service that answers nothing.
    ASSERT_NE(forms::installedDialogs(), nullptr);
    EXPECT_NONFATAL_FAILURE(forms::dialogs().MsgBox(QStringLiteral("Compact now?"), vb::vbYesNo), "Compact now?");
}

TEST(ScriptedDialogs, CatchesScriptsThatDoNotFit)
{
    // Yes is queued for a box that has only OK. The misfit is reported and the box answers with
    // its own button; if it did not, the inner check would add a second failure and the macro
    // would fail.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs d;
            d.answer(vbYes);
            EXPECT_EQ(d.MsgBox(QStringLiteral("Saved"), vb::vbInformation, std::nullopt), vbOK);
        },
        "is not a button of the box \"Saved\"");
    // The expected text is compared with case, so "delete" does not meet "Delete".
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs d;
            d.answer(QStringLiteral("Confirm Delete"), vbYes);
            d.MsgBox(QStringLiteral("Confirm delete"), vb::vbYesNo, std::nullopt);
        },
        "where \"Confirm Delete\" was expected");
    // The leftover entry is reported when the service is destroyed, so it has to live and die
    // inside the statement.
    EXPECT_NONFATAL_FAILURE({ ScriptedDialogs d; d.input(QStringLiteral("never asked")); }, "never used");

    // An unexpected Yes/No box answers No, so the code takes its safe branch.
    ScriptedDialogs d;
    // Starts at a value that is no button, so vbNo below can only come from the box.
    int answer = 0;
    EXPECT_NONFATAL_FAILURE(answer = d.MsgBox(QStringLiteral("Delete all?"), vb::vbYesNo, std::nullopt), "Delete all?");
    EXPECT_EQ(answer, vbNo);
}

TEST(ScriptedDialogs, AnswersEveryKindOfBoxInOrder)
{
    ScriptedDialogs d;
    ScopedDialogs use(d);
    // One queue serves all kinds of boxes, and the calls below must ask in this same order.
    d.input(QStringLiteral("ADMIN")).input(QString()).fileName(QStringLiteral("accounts.xls")).folder(QString());
    EXPECT_EQ(forms::dialogs().InputBox(QStringLiteral("Enter User Name: "), QStringLiteral("Users")), QStringLiteral("ADMIN"));
    EXPECT_EQ(forms::dialogs().InputBox(QStringLiteral("Enter Password to continue"), {}, {}, true), QString());
    EXPECT_EQ(forms::dialogs().GetOpenFileName(QStringLiteral("Import"), QString(), QStringLiteral("Excel (*.xls)")),
              QStringLiteral("accounts.xls"));
    EXPECT_EQ(forms::dialogs().BrowseForFolder(QStringLiteral("Backup to"), QString()), QString());
    // The checks below index into the list, so a wrong count has to stop the test.
    ASSERT_EQ(d.boxes().size(), 4);
    EXPECT_TRUE(d.boxes()[1].masked);
    EXPECT_EQ(d.boxes()[2].filter, QStringLiteral("Excel (*.xls)"));
    EXPECT_EQ(d.boxes()[3].kind, ShownBox::Folder);
}

TEST(ScriptedDialogs, TheInstallerPutsThePreviousServiceBack)
{
    forms::Dialogs* before = forms::installedDialogs();
    {
        ScriptedDialogs d;
        // Declared after the service, so it is destroyed first and takes the service out while
        // that still exists.
        ScopedDialogs use(d);
        EXPECT_EQ(&forms::dialogs(), &d);
    }
    EXPECT_EQ(forms::installedDialogs(), before);
}

TEST_F(SampleWindow, AnErrorInAHandlerReachesTheErrorBox)
{
    // With a name filled in, Save gets past "Enter Name" and fails on the amount, which is no
    // number.
    form->txtName->setText(QStringLiteral("Thanksgiving"));
    form->txtAmount->setText(QStringLiteral("abc"));
    // Until the program installs its error box, a plain one.
    boxes.answer(QStringLiteral("Error 13\rType mismatch"), vbOK);
    click(form->cmdSave);
    EXPECT_EQ(boxes.last().icon(), 0);
    EXPECT_EQ(form->LV1->ListItemsCount(), 3);   // the save stopped at the error

    struct Shown { forms::Form* form; long number; QString description; };
    QList<Shown> shown;
    // From here on the handler gets the error and no box is scripted, so a plain box appearing as
    // well would fail the test.
    forms::setErrorHandler([&](forms::Form* f, long n, const QString& d) { shown.append({f, n, d}); });
    click(form->cmdSave);
    // The handler refers to the local list and must be gone before that list is.
    forms::setErrorHandler({});
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].form, form.data());
    EXPECT_EQ(shown[0].number, 13);
    EXPECT_EQ(shown[0].description, QStringLiteral("Type mismatch"));
}

TEST(Guard, TurnsEveryExceptionIntoAnError)
{
    struct Case { std::function<void()> body; long number; const char* description; };
    // A vb::Error keeps its own number and text, and other standard exceptions become 51 with
    // their what() text. bad_alloc is a standard exception too but has to come out as 7, and a
    // thrown value of any other type gets 51 with a fixed text.
    const Case cases[] = {
        {[] { throw vb::Error(3021, QStringLiteral("No current record.")); }, 3021, "No current record."},
        {[] { throw std::runtime_error("disk gone"); }, 51, "disk gone"},
        {[] { throw std::bad_alloc(); }, 7, "Out of memory"},
        {[] { throw 42; }, 51, "Internal error"},
    };
    for (const Case& c : cases) {
        // Reset for each case, so a handler that was not called shows up as 0 and not as the
        // previous number.
        long number = 0;
        QString description;
        forms::setErrorHandler([&](forms::Form*, long n, const QString& d) { number = n; description = d; });
        // guard tells its caller whether the body ran to its end: false after an exception, true
        // for the empty body below.
        EXPECT_FALSE(forms::guard(nullptr, c.body));
        EXPECT_EQ(number, c.number);
        EXPECT_EQ(description, QString::fromLatin1(c.description));
    }
    forms::setErrorHandler({});
    EXPECT_TRUE(forms::guard(nullptr, [] {}));
}

TEST(Guard, AFailingErrorBoxFallsBackToThePlainBox)
{
    ScriptedDialogs d;
    ScopedDialogs use(d);
    // The plain box must show the first error, 94, and not the handler's own. The script is the
    // check here: another text or no box at all fails the test.
    d.answer(QStringLiteral("Error 94\rInvalid use of Null"), vbOK);
    forms::setErrorHandler([](forms::Form*, long, const QString&) { throw std::runtime_error("box failed"); });
    forms::guard(nullptr, [] { vb::Raise(vb::err::InvalidUseOfNull); });
    forms::setErrorHandler({});
}

// A window with a box of its own.
class frmOwnBox : public forms::Form {
public:
    QString shown;
    // Takes the place of the program's error box for this window and only notes what it would
    // show.
    void showError(long number, const QString& description) override
    {
        shown = QStringLiteral("Error No. : %1\r%2").arg(number).arg(description);
    }
};

TEST(Guard, AWindowMayShowItsOwnErrorBox)
{
    auto* f = new frmOwnBox;
    forms::guard(f, [] { vb::Raise(vb::err::DivisionByZero); });
    EXPECT_EQ(f->shown, QStringLiteral("Error No. : 11\rDivision by zero"));
    delete f;
}

} // namespace
} // namespace palvo::test

namespace palvo::test {
namespace {

// A box with a short text and a longer title is made wide enough for the
// window manager to show the title whole beside its buttons.
TEST(RealBoxes, AMessageBoxIsWideEnoughForItsTitle)
{
    for (const int buttons : {vb::vbOKOnly | vb::vbInformation, vb::vbYesNo | vb::vbQuestion}) {
        // Receives each button made, paired with a number.
        QList<QPair<QAbstractButton*, int>> made;
        const auto box = forms::MakeMessageBox(QStringLiteral("Cancel operation?"), buttons,
                                               QStringLiteral("User's Information"), made);
        box->show();   // not modal: sized as it is shown, then gone
        QApplication::processEvents();
        EXPECT_GE(box->width(), forms::TitleWidth(QStringLiteral("User's Information"))) << buttons;
        // The low three bits hold the set of buttons and the icon lies above them: Yes/No with a
        // question mark is 4 + 32 = 36, and 36 & 7 = 4, so two buttons; OK with the information
        // icon gives 0, so one.
        EXPECT_EQ(made.size(), (buttons & 7) == vb::vbYesNo ? 2 : 1);
        box->close();
    }
}

} // namespace
} // namespace palvo::test
