#pragma once

#include "frmSample.h"
#include "platform/forms/MdiHost.h"
#include "support/ScriptedDialogs.h"
#include "support/WindowTest.h"

#include <QPointer>

namespace palvo::test {

// The sample window open and active in a main window, its log emptied.
class SampleWindow : public ScriptedDialogsTest {
protected:
    void SetUp() override
    {
        host = new forms::MdiHost;
        host->resize(760, 520);
        form = new frmSample;
        form->Show();
        showActive(host);
        form->events.clear();
    }
    void TearDown() override
    {
        delete host;
        settle();
    }

    QStringList takeEvents()
    {
        QStringList e = form->events;
        form->events.clear();
        return e;
    }

    forms::MdiHost* host = nullptr;
    QPointer<frmSample> form;
};

} // namespace palvo::test
