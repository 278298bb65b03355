/*
 * Fills an empty database with the demo shop inside one transaction: the VAT tax, the products
 * through the CSV import, three offers, and two staff with hashed random passwords and the
 * cashier's denied permissions. It then adds the shop settings and several days of past sales,
 * rung up through a real Sale with the clock set back. Load swaps in LoaderMessages, so errors are
 * collected instead of shown and nothing asks the user anything. A DemoFailure or DbError at any
 * step leaves the transaction uncommitted and returns an empty Result with the reason. Only a
 * successful load tells the other screens that the products changed.
 */
#include "demo/demoshop.h"

#include "core/clock.h"
#include "core/csvreader.h"
#include "core/database.h"
#include "core/errorlog.h"
#include "core/formatting.h"
#include "core/keypad.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/tillcontext.h"
#include "core/tillevents.h"
#include "demo/democatalogue.h"
#include "devices/poledisplay.h"
#include "sales/bulkinsert.h"
#include "sales/sale.h"
#include "stock/itemscsv.h"

#include <QRandomGenerator>
#include <cmath>
#include <functional>

namespace {

/// Why the demo could not be loaded; ends the unit of work.
struct DemoFailure {
    QString text;
};

/// Messages while loading: nobody is asked anything, and any error the
/// sale or a store shows ends the load.
class LoaderMessages : public Messages {
public:
    QStringList errors;
    // Collected so that loadPastTrading can stop the load at the first error a sale shows.
    void ShowError(const QString& m) override { errors.append(m); }
    void ShowInfo(const QString&) override {}
    // Every question is answered No, so no prompt can stop or steer the load.
    int AskConfirm(const QString&) override { return No; }
};

/// The sales of the past days have no customer watching.
class NoPoleDisplay : public PoleDisplay {
public:
    void IniPoleDisplay() override {}
    void DisplayItemOnly(const QString&, const QString&) override {}
    void ShowPoleTwoLines(const QString&, const QString&, const QString&, const QString&) override {}
    void DisplayTitle(const QString&) override {}
};

// Written as the staff or creator on the rows the loader inserts.
const QString Loader = QStringLiteral("Demo shop");

QString makePassword()
{
    // No letters that read alike (l, 1, O, 0), since it is copied by hand.
    static const QString alphabet = QStringLiteral("abcdefghjkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789");
    QString password;
    // Twelve characters, each drawn by the system random generator from the 55 in the alphabet.
    for (int i = 0; i < 12; ++i)
        password += alphabet.at(int(QRandomGenerator::system()->bounded(alphabet.size())));
    return password;
}

qint64 findOrAddTax(Database& db, const QString& description, double value)
{
    // An existing tax with the same description is reused rather than added a second time.
    const QVariant id = db.scalar(QStringLiteral("select taxid from tax where description=?"), {description});
    if (!id.isNull())
        return id.toLongLong();
    return db.insert(QStringLiteral("insert into tax(description,value,staff) values(?,?,?)"),
                     {description, value, Loader});
}

void loadProducts(TillContext& till)
{
    // Through the products file import, so every product passes the item
    // screen's checks and finds its department and tax by name.
    const QStringList columns{"barcode",  "description", "category",    "unitprice", "costprice",
                              "packunits", "profitmargin", "stock",      "leaststock", "orderamount",
                              "expireable", "expirealert", "location",   "addtopos",  "taxes"};
    QString text = CsvReader::line(columns);
    for (const DemoCatalogue::Product& p : DemoCatalogue::products()) {
        // The stock stored is 60 above the catalogue figure, so the 12 to 60 spread becomes 72 to
        // 120 before the past sales. Products with VAT name the VAT tax; the others name none.
        text += CsvReader::line({p.barcode, p.description, p.department, Fmt::Money(p.unitprice),
                                 Fmt::Money(p.costprice), QString::number(p.packunits), Fmt::Money(p.profitmargin),
                                 QString::number(p.stock + 60), QStringLiteral("6"), QStringLiteral("1"),
                                 p.expireable ? QStringLiteral("Yes") : QStringLiteral("No"),
                                 p.expireable ? QStringLiteral("2") : QStringLiteral("0"), p.location,
                                 QString::number(p.addtopos), p.vat ? DemoCatalogue::vatName() : QString()});
    }
    // A failed import throws with its reason, which ends the whole load.
    const ItemsCsv::ImportResult r = ItemsCsv(till).Import(text.toUtf8(), false);
    if (!r.ok)
        throw DemoFailure{QStringLiteral("The demo products could not be stored: ") + r.error};
}

struct OfferGroup {
    int units;
    double amount;
    // Decides which products belong to the group; a product may match more than one group.
    std::function<bool(const DemoCatalogue::Product&)> takes;
};

void addOffer(Database& db, const QString& name, const QList<OfferGroup>& groups)
{
    // The offer row records how many groups follow; the groups are numbered from 1.
    const qint64 offerid =
        db.insert(QStringLiteral("insert into offer(name,activate,groups,staff) values(?,'Yes',?,?)"),
                  {name, int(groups.size()), Loader});
    QList<QVariantList> groupRows;
    QList<QVariantList> itemRows;
    for (int g = 0; g < groups.size(); ++g) {
        // Type 0: the amount buys the group's units.
        groupRows.append({offerid, g + 1, groups[g].units, groups[g].amount, 0});
        for (const DemoCatalogue::Product& p : DemoCatalogue::products())
            if (groups[g].takes(p))
                itemRows.append({offerid, p.barcode, g + 1});
    }
    BulkInsert::run(db, QStringLiteral("insert into offergroup(offerid,groupno,units,amount,type) values"),
                    QStringLiteral("(?,?,?,?,?)"), groupRows);
    BulkInsert::run(db, QStringLiteral("insert into offeritem(offerid,barcode,activate,groupno) values"),
                    QStringLiteral("(?,?,'Yes',?)"), itemRows);
}

int loadOffers(Database& db)
{
    // Returns a matcher for one meal deal part, so each of the three groups takes the products
    // marked with its own number.
    auto mealPart = [](int group) {
        return [group](const DemoCatalogue::Product& p) { return p.mealDealGroup == group; };
    };
    // One sandwich for 2.00, one drink for 0.75 and one snack for 0.50: together the 3.25 that the
    // receipt advert names.
    addOffer(db, QStringLiteral("Meal Deal"), {{1, 2.00, mealPart(1)}, {1, 0.75, mealPart(2)}, {1, 0.50, mealPart(3)}});
    addOffer(db, QStringLiteral("Any 3 Chocolate Bars"),
             {{3, 2.00, [](const DemoCatalogue::Product& p) { return p.chocolateBar; }}});
    addOffer(db, QStringLiteral("Any 2 Wines"), {{2, 11.00, [](const DemoCatalogue::Product& p) { return p.wine; }}});
    // The number of addOffer calls above; it must change when they do.
    return 3;
}

QList<DemoShop::StaffLogin> loadStaff(Database& db, StaffPassword::Strength strength)
{
    // staff[0] is the manager and staff[1] the cashier; the permission denials and the past sales
    // rely on that order.
    QList<DemoShop::StaffLogin> staff{
        {QStringLiteral("Priya Shah"), QStringLiteral("priya"), makePassword(), QStringLiteral("manager")},
        {QStringLiteral("Tom Reed"), QStringLiteral("tom"), makePassword(), QStringLiteral("cashier")},
    };
    for (const DemoShop::StaffLogin& s : staff) {
        const QString hash = StaffPassword::Hash(s.password, strength);
        if (hash.isEmpty())
            throw DemoFailure{QStringLiteral("A staff password could not be hashed")};
        // The first and last words of the display name: "Priya Shah" gives "Priya" and "Shah".
        const QStringList names = s.displayName.split(QLatin1Char(' '));
        db.ExecuteSql(QStringLiteral("insert into staff(firstname,surname,displayname,username,password,createdby) "
                                     "values(?,?,?,?,?,?)"),
                      {names.first(), names.last(), s.displayName, s.userName, hash, Loader});
    }
    // The cashier sells and looks things up; the back office is the
    // manager's.
    QList<QVariantList> denied;
    // The denials are keyed by the cashier's display name.
    for (const char* permission : {"Manager Functions", "Reports", "Business Analysis", "Order Management",
                                   "Create Stock", "Edit Stock", "Delete Stock"})
        denied.append({staff[1].displayName, QString::fromLatin1(permission)});
    BulkInsert::run(db, QStringLiteral("insert into staffpermission(staff,permission) values"), QStringLiteral("(?,?)"),
                    denied);
    return staff;
}

void loadSettings(Database& db)
{
    const QList<QVariantList> rows{
        {QStringLiteral("businessname"), QStringLiteral("Corner Stores (demo)")},
        {QStringLiteral("businessaddress"), QStringLiteral("12 High Street\nMarket Town\nAB1 2CD")},
        {QStringLiteral("receiptadvert"), QStringLiteral("Meal Deal: sandwich, drink and snack for 3.25 + VAT")},
        {QStringLiteral("autoreceipt"), QStringLiteral("Yes")},
        {QStringLiteral("tillfloat"), QStringLiteral("50.00")},
        {QStringLiteral("cashback"), QStringLiteral("Yes")},
        {QStringLiteral("cardprocess"), QStringLiteral("No")},
    };
    // A setting whose property already exists has its value overwritten instead of a second row
    // being added.
    BulkInsert::run(db, QStringLiteral("insert into sysdatatext(property,value) values"), QStringLiteral("(?,?)"), rows,
                    QStringLiteral("on duplicate key update value=values(value)"));
}

/// Rings up the past days' sales through the sale itself, with the clock
/// set back, so every row is the one a real sale writes.
int loadPastTrading(TillContext& till, LoaderMessages& messages, const QList<DemoShop::StaffLogin>& staff, int days,
                    int perDay)
{
    // Every row a sale writes takes its time from this clock, which is set before each sale.
    FixedClock clock;
    // The same connection and session, but with the loader's messages and the fixed clock.
    TillContext past{till.db, messages, till.session, clock, till.log, till.events};
    NoPoleDisplay pole;
    Keypad keypad;
    Sale sale(past, pole, keypad);
    sale.setTenderDevices(nullptr, nullptr, nullptr);
    sale.Load();

    const QList<DemoCatalogue::Product>& goods = DemoCatalogue::products();
    // The meal deal parts by group, with index 0 holding group 1; the pointers point into the
    // catalogue, which is kept for the whole run.
    QList<const DemoCatalogue::Product*> mealParts[3];
    for (const DemoCatalogue::Product& p : goods)
        if (p.mealDealGroup > 0)
            mealParts[p.mealDealGroup - 1].append(&p);

    // The same days of trading every time, but for their dates.
    QRandomGenerator random(20261213);
    const QDate today = till.clock.now().date();
    int sales = 0;
    for (int d = days; d >= 1; --d) {
        const QDate day = today.addDays(-d);
        for (int s = 0; s < perDay; ++s) {
            // Spread over the opening hours, 7:00 to 20:00.
            const QTime at = QTime(7, 0).addSecs(s * (13 * 3600 / perDay) + int(random.bounded(300)));
            clock.set(QDateTime(day, at));
            // The sales alternate between the manager and the cashier.
            till.session.CurrentStaff = staff[s % 2].displayName;
            QList<const DemoCatalogue::Product*> basket;
            // Every fourth sale starts with a full meal deal, one product from each part, before 1
            // to 4 random goods are added.
            if (s % 4 == 0) {
                for (const auto& part : mealParts)
                    basket.append(part.at(int(random.bounded(part.size()))));
            }
            const int extra = 1 + int(random.bounded(4));
            for (int i = 0; i < extra; ++i)
                basket.append(&goods.at(int(random.bounded(goods.size()))));
            for (const DemoCatalogue::Product* p : basket) {
                // Typed one character at a time and ended with a line feed, as a barcode scanner
                // sends it.
                for (QChar c : p->barcode)
                    sale.ProcessBarcode(c.unicode());
                sale.ProcessBarcode(Sale::LineFeed);
            }
            sale.NetTotalKey();
            // Cash to the next pound, typed as the cashier types it.
            const double due = sale.snapshot().amountToPay();
            // An amount due of 7.43 becomes 8 pounds, typed as the digits 8, 0, 0 for 800 pence.
            const qint64 pence = qint64(std::ceil(due)) * 100;
            for (QChar c : QString::number(pence))
                sale.DigitKey(c.digitValue());
            sale.CashKey();
            // Checked after every sale, so the first error shown ends the load with its text.
            if (!messages.errors.isEmpty())
                throw DemoFailure{QStringLiteral("A past sale could not be rung up: ") + messages.errors.first()};
            // An invoice that is still open means the cash did not complete the sale.
            if (till.session.InvoiceOpen)
                throw DemoFailure{QStringLiteral("A past sale did not complete")};
            ++sales;
        }
    }
    // So RECEIPT on this till does not print one of the loader's sales.
    till.session.LastInvoiceId = 0;
    return sales;
}

} // namespace

QString DemoShop::notEmptyText()
{
    return QStringLiteral("This database already holds products or sales; the demo shop goes only into an empty "
                          "one. Nothing was loaded.");
}

DemoShop::Result DemoShop::Load()
{
    Result result;
    LoaderMessages messages;
    // The database's own message target is swapped for the loader's during the load and put back
    // after success or either kind of failure.
    Messages* shownBefore = m_till.db.messages();
    m_till.db.setMessages(&messages);
    TillContext quiet{m_till.db, messages, m_till.session, m_till.clock, m_till.log, m_till.events};
    // loadPastTrading sets CurrentStaff for each sale, so the user's own value is restored
    // afterwards.
    const QString staffBefore = m_till.session.CurrentStaff;
    try {
        Transaction transaction(m_till.db);
        // Products other than those described 'temp', invoices and sale rows all count; any one of
        // them refuses the load.
        const qint64 held =
            m_till.db
                .scalar(QStringLiteral("select (select count(*) from item where description<>'temp') + "
                                       "(select count(*) from invoice) + (select count(*) from sale)"))
                .toLongLong();
        if (held > 0)
            throw DemoFailure{notEmptyText()};
        findOrAddTax(m_till.db, DemoCatalogue::vatName(), 0.20);
        loadProducts(quiet);
        result.products = int(DemoCatalogue::products().size());
        result.offers = loadOffers(m_till.db);
        result.staff = loadStaff(m_till.db, strength);
        loadSettings(m_till.db);
        result.pastSales = loadPastTrading(quiet, messages, result.staff, pastDays, salesPerDay);
        // Committed only after every step has succeeded; a throw before this point leaves nothing
        // committed.
        transaction.commit();
        result.loaded = true;
    } catch (const DemoFailure& f) {
        // The counts from steps that already ran are cleared, so a failure reports only its
        // reason.
        result = Result();
        result.error = f.text;
    } catch (const DbError& e) {
        // Database errors are also written to the error log, together with the operation that
        // failed.
        m_till.log.WriteErrorLog(e.operation() + QStringLiteral(": ") + e.text());
        result = Result();
        result.error = QStringLiteral("The demo shop could not be stored; nothing was loaded (%1)").arg(e.text());
    }
    m_till.db.setMessages(shownBefore);
    m_till.session.CurrentStaff = staffBefore;
    if (!result.loaded) {
        // A sale left open by the failure is gone with the rest.
        m_till.session.InvoiceOpen = false;
        m_till.session.CurrentInvoiceId = 0;
        return result;
    }
    // Only the products are announced, so screens holding copies of them reload.
    emit m_till.events.catalogueChanged(TillEvents::Catalogue::Products);
    return result;
}
