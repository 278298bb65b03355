/*
 * Checks that every registered till screen, the keyboard, the keypad and the dialogs fit each of
 * five display sizes. main sets up an offscreen platform whose five screens sit side by side, and
 * this must happen before QApplication exists. The test then starts a whole till on a test
 * database filled with long names. Each test shows a window on one display and runs misfits over
 * it. misfits checks each visible button's position, clipping by its ancestors, size and caption.
 * misfitsOnEveryPage repeats this for every page of stacked widgets. When TILLORA_SCREENSHOTS_DIR
 * is set, keep renders the display into renders, and cleanupTestCase composes those into one
 * contact sheet per display.
 */
#include "core/appfolder.h"
#include "core/processlauncher.h"
#include "core/screens/frmadminpassword.h"
#include "core/screens/frmconfirm.h"
#include "core/screens/frmkeyboard.h"
#include "core/screens/frmlogin.h"
#include "core/screens/frmmain.h"
#include "core/screens/frmmessage.h"
#include "core/screens/touchkey.h"
#include "core/screens/touchstyle.h"
#include "sales/screens/frmitems.h"
#include "wholetill.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QStackedWidget>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {
// The till displays the program must fit, side by side as five screens of
// one offscreen desktop.
const QList<QSize> Displays{{1024, 768}, {1280, 1024}, {1366, 768}, {1600, 900}, {1920, 1080}};

// Gives a name such as "1366x768", used for screen names, row names and file names alike.
QString sizeName(const QSize& s)
{
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}

// Reports every launch as done without starting anything; it is handed to the till through its
// options.
class NoLauncher : public ProcessLauncher {
public:
    bool Launch(const QString&, const QStringList&, const QString&, QString*) override { return true; }
};

// Puts a widget's rectangle in global coordinates, so widget, ancestors and display compare in one
// system.
QRect globalRect(const QWidget* w)
{
    return {w->mapToGlobal(QPoint(0, 0)), w->size()};
}

/// Whether the caption fits where the button draws it, by the font's metrics.
bool captionFits(QAbstractButton* b)
{
    // Polishing first applies the style, so the font measured is the one drawn.
    b->ensurePolished();
    if (auto* key = qobject_cast<TouchKey*>(b)) {
        // A TouchKey draws its caption word-wrapped and centred in captionArea. The text's
        // bounding rectangle must lie wholly inside it.
        const QRect area = key->captionArea();
        const QRect need =
            QFontMetrics(key->font()).boundingRect(area, Qt::AlignCenter | Qt::TextWordWrap, key->text());
        return area.contains(need);
    }
    QStyleOptionButton option;
    option.initFrom(b);
    option.text = b->text();
    // Other buttons measure their text as one line, with mnemonics shown, against the style's
    // contents rectangle.
    const QRect area = b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b);
    const QSize need = QFontMetrics(b->font()).size(Qt::TextShowMnemonic, b->text());
    return need.width() <= area.width() && need.height() <= area.height();
}

/// Every shown button of the window: on the screen, not cut off by its
/// frame, at least 48 px both ways, its caption whole.
QStringList misfits(QWidget* window, const QRect& screen)
{
    QStringList out;
    const auto fault = [&](QAbstractButton* b, const QString& what) {
        out << QStringLiteral("%1.%2 (\"%3\" %4x%5): %6")
                   .arg(window->objectName(), b->objectName(), b->text())
                   .arg(b->width())
                   .arg(b->height())
                   .arg(what);
    };
    if (!screen.contains(window->frameGeometry()))
        out << QStringLiteral("%1 lies partly off the screen").arg(window->objectName());
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        // Hidden buttons, such as those on other stacked pages, are skipped here;
        // misfitsOnEveryPage shows those pages in turn.
        if (!b->isVisible())
            continue;
        const QRect r = globalRect(b);
        QRect shown = r;
        // Intersecting with every ancestor's rectangle leaves the part actually visible. Any
        // difference from the full rectangle means the button is clipped.
        for (QWidget* p = b->parentWidget(); p; p = p->parentWidget())
            shown &= globalRect(p);
        // A button off the screen is reported only as that, not also as cut off.
        if (!screen.contains(r))
            fault(b, QStringLiteral("off the screen"));
        else if (shown != r)
            fault(b, QStringLiteral("cut off by its frame"));
        // 48 px is the least touch size allowed, in both width and height.
        if (r.width() < 48 || r.height() < 48)
            fault(b, QStringLiteral("smaller than 48 px"));
        if (!b->text().isEmpty() && !captionFits(b))
            fault(b, QStringLiteral("caption cut"));
    }
    return out;
}

/// Checks the window on every page of its stacked frames.
QStringList misfitsOnEveryPage(QWidget* window, const QRect& screen)
{
    QStringList out = misfits(window, screen);
    // Each stack's other pages are shown one by one and the whole window is checked again. The
    // page first shown is then restored for later checks and renders.
    for (QStackedWidget* stack : window->findChildren<QStackedWidget*>()) {
        const int shown = stack->currentIndex();
        for (int i = 0; i < stack->count(); ++i) {
            if (i == shown)
                continue;
            stack->setCurrentIndex(i);
            // Events are processed so layouts settle before anything is measured.
            QApplication::processEvents();
            out += misfits(window, screen);
        }
        stack->setCurrentIndex(shown);
    }
    return out;
}
} // namespace

/// Every registered screen, the keyboard, the keypad and the dialogs shown
/// on five till displays from 1024x768 to 1920x1080. With
/// TILLORA_SCREENSHOTS_DIR set it also writes each render and one contact
/// sheet per display there.
class TestScreenFit : public QObject {
    Q_OBJECT

    TestDatabase t{QStringLiteral("app_screenfit")};
    NoLauncher launcher;
    WholeTill till{t};
    // Empty means keep writes nothing and renders stays empty.
    QString shots = qEnvironmentVariable("TILLORA_SCREENSHOTS_DIR");
    // Renders are keyed by display name, in the order they were taken, for the contact sheets.
    QMap<QString, QList<QPair<QString, QImage>>> renders; // by display

    QScreen* display(const QSize& size)
    {
        // Displays are found by size, since each of the five has a different size.
        for (QScreen* s : QGuiApplication::screens())
            if (s->size() == size)
                return s;
        return nullptr;
    }
    /// The main menu on that display, as the window the cashier works in.
    void workOn(QScreen* s)
    {
        // The main menu is shown and made active on the display before the window under test
        // appears over it.
        QWidget& menu = till.app().mainMenu();
        menu.setScreen(s);
        menu.show();
        menu.activateWindow();
        QApplication::setActiveWindow(&menu);
        QApplication::processEvents();
    }
    void hideAll()
    {
        // Every top-level window is hidden after each test, so the next one starts with nothing
        // shown.
        for (QWidget* w : QApplication::topLevelWidgets())
            w->hide();
        QApplication::processEvents();
    }
    /// The display as the cashier sees it: the screens, then the dimmed
    /// cover of a waiting dialog, then the dialogs and tool windows.
    static QImage render(QScreen* s, const QWidget* subject)
    {
        // Black marks any part of the display that no window covers.
        QImage picture(s->size(), QImage::Format_RGB32);
        picture.fill(Qt::black);
        QPainter p(&picture);
        QList<QWidget*> shown;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->geometry().intersects(s->geometry()))
                shown << w;
        // Layers are ordered as: other windows 0, the subject 1, the backdrop 2, then dialogs and
        // tool windows 3. The stable sort keeps topLevelWidgets order within a layer.
        std::stable_sort(shown.begin(), shown.end(), [subject](QWidget* a, QWidget* b) {
            const auto layer = [subject](QWidget* w) {
                if (w->windowType() == Qt::Window)
                    return w == subject ? 1 : 0;
                return w->objectName() == QLatin1String("dialogBackdrop") ? 2 : 3;
            };
            return layer(a) < layer(b);
        });
        for (QWidget* w : std::as_const(shown)) {
            if (w->objectName() == QLatin1String("dialogBackdrop"))
                p.fillRect(picture.rect(), QColor(0, 0, 0, 160));
            else
                p.drawPixmap(w->geometry().topLeft() - s->geometry().topLeft(), w->grab());
        }
        return picture;
    }
    void keep(QScreen* s, const QString& what, const QWidget* subject = nullptr)
    {
        if (shots.isEmpty())
            return;
        QApplication::processEvents();
        const QImage picture = render(s, subject);
        QDir().mkpath(shots);
        picture.save(QDir(shots).filePath(QStringLiteral("%1-%2.png").arg(what, sizeName(s->size()))));
        renders[sizeName(s->size())].append({what, picture});
    }

private slots:
    void initTestCase()
    {
        // The platform set up in main must give exactly the five displays.
        QCOMPARE(QGuiApplication::screens().size(), Displays.size());
        REQUIRE_DB(t);
        QString error;
        QVERIFY2(till.writeSettings(&error), qPrintable(error));
        // The longest names a shop is likely to give, so captions are tried
        // at their worst.
        t.exec(QStringLiteral("insert into category values(1,'Groceries and Household'),(6,'Newspapers & Magazines'),"
                              "(10,'Meat Fish Frozened')"));
        // Adds 35 items with barcodes 77001 to 77035 and prices 3.35 to 37.35, enough buttons to
        // fill the item screen.
        for (int i = 1; i <= 35; ++i)
            t.exec(QStringLiteral("insert into item(barcode,description,unitprice,category,addtopos) "
                                  "values(?,?,?,'Groceries and Household',1)"),
                   {QStringLiteral("77%1").arg(i, 3, 10, QLatin1Char('0')),
                    QStringLiteral("Walkers Crisps Ready Salted Multipack %1").arg(i), 2.35 + i});
        // The touch style is applied before the till starts, so every screen is measured with it.
        TouchStyle::apply(*qApp);
        TillApp::Options options = till.options();
        options.launcher = &launcher;
        QVERIFY(till.start({}, options));
    }
    void cleanup() { hideAll(); }

    void everyScreenFits_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("name");
        // One row for each display and each registered screen name.
        for (const QSize& size : Displays)
            for (const QString& name : till.app().screens().names())
                QTest::addRow("%s %s", qPrintable(name), qPrintable(sizeName(size))) << size << name;
    }
    void everyScreenFits()
    {
        QFETCH(QSize, size);
        QFETCH(QString, name);
        QScreen* s = display(size);
        QVERIFY(s);
        workOn(s);
        QWidget* w = till.app().screens().screen(name);
        QVERIFY(w);
        // The item screen loads the long-named category, so its item buttons exist with long
        // captions.
        if (auto* items = qobject_cast<frmItems*>(w))
            items->LoadItems(QStringLiteral("Groceries and Household"));
        w->setScreen(s);
        if (name == QLatin1String("frmKeyboard"))
            till.app().keyboard().SetLocation(s->geometry());
        if (name == QLatin1String("frmSmallKeypad"))
            till.app().keypad().Ask({QStringLiteral("Credit Card Charge"), true});
        w->show();
        w->raise();
        QApplication::processEvents();
        QVERIFY(w->isVisible());
        const QStringList faults = misfitsOnEveryPage(w, s->geometry());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        // A screen (not a tool window such as the keypad) covers its display.
        if (w->windowType() == Qt::Window)
            QCOMPARE(w->geometry(), s->geometry());
        // The subject is passed so it is drawn above the main menu in the render.
        keep(s, name, w);
    }

    void dialogsFit_data()
    {
        QTest::addColumn<QSize>("size");
        for (const QSize& size : Displays)
            QTest::addRow("%s", qPrintable(sizeName(size))) << size;
    }
    void dialogsFit()
    {
        QFETCH(QSize, size);
        QScreen* s = display(size);
        workOn(s);
        frmMessage message;
        frmConfirm confirm;
        QStringList faults;
        // Queued before ShowError, so the checks run once the message is on screen. Escape then
        // closes it.
        QTimer::singleShot(0, &message, [&] {
            faults += misfits(&message, s->geometry());
            QVERIFY(message.backdrop()->isVisible());
            QCOMPARE(message.backdrop()->geometry(), s->geometry());
            keep(s, QStringLiteral("frmMessage"));
            QTest::keyClick(&message, Qt::Key_Escape);
        });
        message.ShowError(QStringLiteral("Reduction price should less than actual price"));
        QTimer::singleShot(0, &confirm, [&] {
            faults += misfits(&confirm, s->geometry());
            keep(s, QStringLiteral("frmConfirm"));
            QTest::keyClick(&confirm, Qt::Key_Escape);
        });
        // Escape on the confirm dialog must make AskConfirm return 7.
        QCOMPARE(confirm.AskConfirm(QStringLiteral("Are you sure to logout ?")), 7);
        // The administrator password window is asked over the login screen, which is the subject
        // of its render.
        frmAdminPassword* admin = till.app().login().adminPasswordWindow();
        till.app().login().setScreen(s);
        till.app().login().show();
        admin->Ask();
        QApplication::processEvents();
        faults += misfits(admin, s->geometry());
        keep(s, QStringLiteral("frmAdminPassword"), &till.app().login());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void keyboardLeavesItsBoxInView_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("box");
        for (const QSize& size : Displays)
            for (const char* box : {"txtUserName", "txtPassword"})
                QTest::addRow("%s %s", box, qPrintable(sizeName(size))) << size << QString::fromLatin1(box);
    }
    void keyboardLeavesItsBoxInView()
    {
        QFETCH(QSize, size);
        QFETCH(QString, box);
        QScreen* s = display(size);
        // With the virtual keyboard on, clicking a text box opens the keyboard for it.
        till.app().context().session.VirtualKeyboard = true;
        frmLogin& login = till.app().login();
        login.setScreen(s);
        login.show();
        QApplication::processEvents();
        auto* edit = login.findChild<QLineEdit*>(box);
        QTest::mouseClick(edit, Qt::LeftButton);
        frmKeyboard& keyboard = till.app().keyboard();
        QVERIFY(keyboard.isVisible());
        QCOMPARE(keyboard.TextBox(), edit);
        // The keyboard must leave the clicked box visible.
        QVERIFY2(!keyboard.frameGeometry().intersects(globalRect(edit)), "the keyboard covers its text box");
        const QStringList faults = misfits(&keyboard, s->geometry());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        keep(s, QStringLiteral("frmLogin+frmKeyboard"), &login);
        // Logging in (or out) hides the login screen: the keyboard goes too.
        login.hide();
        QVERIFY(!keyboard.isVisible());
    }

    void cleanupTestCase()
    {
        // One contact sheet per display: every render, captioned, four to a row.
        for (auto it = renders.cbegin(); it != renders.cend(); ++it) {
            const auto& pictures = it.value();
            constexpr int Columns = 4, Width = 480, Caption = 28;
            const QSize first = pictures.first().second.size();
            // Sheet height follows the first render's shape. For 1024x768 that is 480 * 768 / 1024
            // = 360.
            const int height = Width * first.height() / first.width();
            // Rounds up, so 5 renders need (5 + 3) / 4 = 2 rows.
            const int rows = int((pictures.size() + Columns - 1) / Columns);
            // An 8 px gutter surrounds every tile, and each tile has a caption strip above it.
            QImage sheet(Columns * (Width + 8) + 8, rows * (height + Caption + 8) + 8, QImage::Format_RGB32);
            sheet.fill(QColor(0x30, 0x30, 0x30));
            QPainter p(&sheet);
            p.setPen(Qt::white);
            QFont f = p.font();
            f.setPixelSize(18);
            p.setFont(f);
            for (int i = 0; i < pictures.size(); ++i) {
                const int x = 8 + (i % Columns) * (Width + 8);
                const int y = 8 + (i / Columns) * (height + Caption + 8);
                p.drawText(QRect(x, y, Width, Caption), Qt::AlignLeft | Qt::AlignVCenter, pictures.at(i).first);
                p.drawImage(QRect(x, y + Caption, Width, height),
                            pictures.at(i).second.scaled(Width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            }
            p.end();
            // A sheet is written only for displays with renders, so nothing is written when
            // TILLORA_SCREENSHOTS_DIR is unset.
            sheet.save(QDir(shots).filePath(QStringLiteral("contact-sheet-%1.png").arg(it.key())));
        }
        till.stop();
    }
};

int main(int argc, char** argv)
{
    // Five displays side by side; windows are put on one of them at a time.
    QTemporaryDir dir;
    // The file lives in a temporary folder that stays until main returns, which covers the whole
    // run.
    QFile config(dir.filePath(QStringLiteral("displays.json")));
    if (!config.open(QIODevice::WriteOnly))
        return 1;
    QByteArray screens;
    int x = 0;
    for (const QSize& s : Displays) {
        // Commas go between the screen objects, never before the first.
        if (!screens.isEmpty())
            screens += ',';
        screens += QStringLiteral(R"({"name":"%1","x":%2,"y":0,"width":%3,"height":%4,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1})")
                       .arg(sizeName(s))
                       .arg(x)
                       .arg(s.width())
                       .arg(s.height())
                       .toUtf8();
        // Each display starts where the previous one ends: 0, 1024, 2304, 3670 and 5270.
        x += s.width();
    }
    // Windows get no frame margins on this platform.
    config.write(R"({"windowFrameMargins":false,"screens":[)" + screens + "]}");
    config.close();
    // This must be set before QApplication is created, because the platform is chosen then.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
    QApplication a(argc, argv);
    TestScreenFit test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_screenfit.moc"
