/*
 * Checks the box ShowError puts up for an error number and description: its text, title, icon and
 * buttons. Scripted dialogs stand in for real ones; they are given an answer before the call and
 * record what was shown. The fixture's show() wraps that sequence for one box, while the last test
 * installs dialogs that throw once, to reach the box shown when showing itself fails.
 */
#include "common/ShowError.h"
#include "platform/vb/vb.h"
#include "support/ScriptedDialogs.h"
#include "support/TempProgramFolder.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace palvo;

namespace {

class ShowErrorTest : public test::ScriptedDialogsTest {
protected:
    // Shows the box and returns what it showed.
    test::ShownBox show(double number, const QString& description)
    {
        boxes.answer(vb::vbOK);
        ShowError(number, description);
        // One call must give exactly one box. The record is cleared after the copy is taken, so
        // the next case in a loop counts from zero again.
        EXPECT_EQ(boxes.boxes().size(), 1);
        const test::ShownBox box = boxes.last();
        boxes.clear();
        return box;
    }
};

// A box that fails the first time it is asked to show.
class FailingOnce : public test::ScriptedDialogs {
public:
    int MsgBox(const QString& prompt, int buttons, const std::optional<QString>& title) override
    {
        // The flag is set before the throw, so the second call goes through to the recorder. The
        // failed call never reaches the base class and leaves no box in the record.
        if (!failed) {
            failed = true;
            throw vb::Error(7, QStringLiteral("Out of memory"));
        }
        return ScriptedDialogs::MsgBox(prompt, buttons, title);
    }
    bool failed = false;
};

} // namespace

TEST_F(ShowErrorTest, BoxesByNumber)
{
    // 94 and 3265 add a line of advice and keep the program's title; the others put the number in
    // the title. 93 and 3264 lie just below those two, and 340 just above the 339 tested further
    // down, so a match on a range would show. An empty description still leaves both line breaks.
    const struct {
        double number;
        const char* description;
        const char* text;
        const char* title;   // nullptr: the program's title
    } cases[] = {
        {5, "D", "Info No. : 5\r\rD", "Info No. : 5"},
        {5, "", "Info No. : 5\r\r", "Info No. : 5"},
        {-12, "Bad", "Info No. : -12\r\rBad", "Info No. : -12"},
        {93, "x", "Info No. : 93\r\rx", "Info No. : 93"},
        {340, "x", "Info No. : 340\r\rx", "Info No. : 340"},
        {3264, "x", "Info No. : 3264\r\rx", "Info No. : 3264"},
        {94, "D", "Info No. : 94\r\rD\r\rTry Help-->Remove Null-->Remove Null", nullptr},
        {3265, "Item not found in this collection.",
         "Info No. : 3265\r\rItem not found in this collection.\r\rUpdate your database by clicking on Help --> Remove Null",
         nullptr},
    };
    for (const auto& c : cases) {
        const test::ShownBox box = show(c.number, QString::fromLatin1(c.description));
        EXPECT_EQ(box.text, QString::fromLatin1(c.text)) << c.number;
        // ownTitle tells whether a title was passed with the box. Without one the box still shows
        // "Palvo", so the title text alone would not prove that none was given.
        EXPECT_EQ(box.ownTitle, c.title != nullptr) << c.number;
        if (c.title)
            EXPECT_EQ(box.title, QString::fromLatin1(c.title));
        else
            EXPECT_EQ(box.title, QStringLiteral("Palvo"));
        EXPECT_EQ(box.icon(), vb::vbInformation);
        EXPECT_EQ(box.buttons(), vb::vbOKOnly);
    }
}

TEST_F(ShowErrorTest, ComponentNotRegisteredShowsTheInstallBoxAndStartsNothing)
{
    // Even with the support program in the program folder nothing is started
    // on this platform: the box is all there is.
    test::TempProgramFolder programFolder;
    // An empty file under the support program's name is enough for it to be present in the folder.
    QFile support(programFolder.file(QStringLiteral("Quillon_Support.exe")));
    ASSERT_TRUE(support.open(QIODevice::WriteOnly));
    support.close();
    // Shown twice, so the second error 339 must give the same box as the first.
    for (int time = 0; time < 2; ++time) {
        const test::ShownBox box = show(339, QStringLiteral("Component not correctly registered"));
        EXPECT_TRUE(box.text.startsWith(QStringLiteral(
            "Info No. : 339\r\rComponent not correctly registered\r\rYou need to Install 'Quillon_Support' to continue\r")));
        EXPECT_EQ(box.title, QStringLiteral("Please install Quillon Support to continue"));
        EXPECT_EQ(box.icon(), vb::vbInformation);
    }
}

TEST(ShowErrorFailure, AFailingBoxShowsTheVendorBoxAndRaisesNothing)
{
    // ShowError(5) asks for its box, which throws error 7; the second box then reports 7, not 5.
    // One answer is enough and one box is recorded, because the first attempt failed before
    // recording.
    FailingOnce failing;
    test::ScopedDialogs install(failing);
    failing.answer(vb::vbOK);
    EXPECT_NO_THROW(ShowError(5, QStringLiteral("first")));
    ASSERT_EQ(failing.boxes().size(), 1);
    EXPECT_EQ(failing.last().text,
              QStringLiteral("Info No. : 7\rOut of memory\r\rIf you continuously experience such errors then please "
                             "contact your Program vendor."));
    EXPECT_FALSE(failing.last().ownTitle);
    EXPECT_EQ(failing.last().icon(), vb::vbInformation);
}
