// Packs the base organisation database that maketemplate built into the
// organisation template every new organisation is unpacked from:
//
//   packtemplate <base database> <share folder>
//
//   <share folder>/DB/Dazozorovi12_Backup.bk
//
// The container is checked to unpack to the database before it is written.

#include "organisation/clsHuffman.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: packtemplate <base database> <share folder>\n");
        return 2;
    }
    QFile in(args[1]);
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "packtemplate: cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    const QByteArray database = in.readAll();
    QByteArray container = database;
    palvo::clsHuffman codec;
    codec.EncodeByte(container, static_cast<qint32>(container.size()));
    QByteArray check = container;
    codec.DecodeByte(check, static_cast<qint32>(check.size()));
    if (check != database) {
        std::fprintf(stderr, "packtemplate: the packed template does not unpack to the database\n");
        return 1;
    }
    const QString path = args[2] + QStringLiteral("/DB/Dazozorovi12_Backup.bk");
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(container) != container.size() || !out.commit()) {
        std::fprintf(stderr, "packtemplate: cannot write %s\n", qPrintable(path));
        return 1;
    }
    return 0;
}
