#pragma once

// A store (a save or delete) whose write another desk keeps out: the window
// is held to how it stood before the click, widget by widget, with the error
// told and nothing stored; clicked again once that desk lets go, it stores.

#include "platform/vb/Constants.h"
#include "support/ScriptedDialogs.h"
#include "support/ShownState.h"
#include "support/WindowTest.h"

#include <QWidget>

#include <functional>

#include <gtest/gtest.h>

namespace palvo::test {

struct FailedStore {
    const char* what;
    std::function<QWidget*()> enter;          // the window, typed into up to the click
    std::function<void()> store;              // the click
    std::function<bool()> stored;             // what the store writes is there
    std::function<void()> answerStored = {};  // queues the boxes of the store that goes through
};

template <class Desk>
void expectFailedStoreLeavesWindow(const FailedStore& s, Desk& desk, ScriptedDialogs& boxes)
{
    SCOPED_TRACE(s.what);
    QWidget* w = s.enter();
    ASSERT_TRUE(w);
    settle();
    const QStringList before = shownState(w);
    const qsizetype shown = boxes.boxes().size();
    desk.hold();
    ASSERT_TRUE(desk.holding());
    boxes.answer(vb::vbOK);
    s.store();
    settle();
    EXPECT_EQ(boxes.pending(), 0);
    EXPECT_EQ(boxes.boxes().size(), shown + 1) << "the error is told, once";
    EXPECT_FALSE(s.stored());
    EXPECT_EQ(changedWidgets(before, shownState(w)), QStringList());

    desk.letGo();
    if (s.answerStored)
        s.answerStored();
    s.store();
    settle();
    EXPECT_TRUE(s.stored());
    EXPECT_EQ(boxes.pending(), 0);
}

} // namespace palvo::test
