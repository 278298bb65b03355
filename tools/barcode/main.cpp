// tillora-barcode <type> <code>
//
// Draws the code into productbarcode.jpg in the working folder, then writes
// the status file barcode.temp: "result is 1" when the picture is there,
// "result is 2 <why>" when the code cannot be drawn (its 11th byte is the
// result Print Label reads). The picture always comes first, so a status
// that says 1 never points at a half-written picture.
#include "labelcode.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>

namespace
{
int finish(bool ok, const QString& why)
{
    QSaveFile status(QStringLiteral("barcode.temp"));
    if (!status.open(QIODevice::WriteOnly))
        return 2;
    status.write(ok ? QByteArrayLiteral("result is 1\n")
                    : QByteArrayLiteral("result is 2 ") + why.toUtf8() + '\n');
    if (!status.commit())
        return 2;
    if (!ok)
        QTextStream(stderr) << "tillora-barcode: " << why << '\n';
    return ok ? 0 : 1;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        QTextStream(stderr) << "usage: tillora-barcode <type 0-4> <code>\n";
        return finish(false, QStringLiteral("usage: tillora-barcode <type 0-4> <code>"));
    }
    bool numeric = false;
    const int type = args.at(1).toInt(&numeric);
    QString error;
    const QImage picture = LabelCode::draw(numeric ? type : -1, args.at(2), &error);
    if (picture.isNull())
        return finish(false, error);
    QSaveFile file(QStringLiteral("productbarcode.jpg"));
    if (!file.open(QIODevice::WriteOnly) || !picture.save(&file, "JPG", 95) || !file.commit())
        return finish(false, QStringLiteral("productbarcode.jpg could not be written"));
    return finish(true, {});
}
