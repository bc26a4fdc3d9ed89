// Writes the account import's sample workbook into the share folder, from the
// import's own column table, so that the two cannot drift apart.

#include "accounts/AccountImportLayout.h"
#include "platform/vb/Error.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: makeimportsample <workbook path>\n");
        return 2;
    }
    try {
        palvo::accounts::WriteAccountImportSample(args[1]);
    } catch (const palvo::vb::Error& e) {
        std::fprintf(stderr, "makeimportsample: %s\n", e.Description().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
