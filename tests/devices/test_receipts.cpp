/*
 * Checks that Receipts lays out stored invoices as 40-character lines on a RecordingPrinter,
 * comparing the recorded text, fonts and bold flags with expected lines built by row and centre.
 * The helpers write invoice, sale and setting rows straight into the test database. Tests then
 * call PrintLastInvoice or PrintInvoice and read the newest recorded document through printed or
 * itemLines. init resets the database and makes a fresh printer before every test, and the tests
 * expect each new database's first invoice to be number 1. Covered cases are the full layout, sale
 * line prefixes, payment order, banners, the advert, refunds, refusals, which invoice counts as a
 * till's last, and a failing printer.
 */
#include "core/session.h"
#include "devices/receipts.h"
#include "devices/recordingprinter.h"
#include "testdatabase.h"

#include <QTest>
#include <cmath>

/// Invoice receipts built from seeded invoices, printed on a recording
/// printer 40 characters wide.
class TestReceipts : public QObject {
    Q_OBJECT

    TestDatabase t{QStringLiteral("devices_receipts")};
    // Recreated in init, so documents recorded by one test never reach the next test's checks.
    std::unique_ptr<RecordingPrinter> printer;

    // Field names follow the invoice table's columns, and every field defaults to zero so a test
    // sets only the amounts it cares about through designated initialisers.
    struct Invoice {
        double total = 0, discount = 0, cardcharge = 0, nettotal = 0, cash = 0, card = 0, coupon = 0, layaway = 0,
               changedue = 0, refund = 0;
        int cancel = 0;
        int customerid = 0;
    };

    // Every invoice gets the same date, times and staff name, so all receipts share the header
    // lines that fullReceipt spells out; returns the new row's id from the insert.
    qint64 addInvoice(const Invoice& i)
    {
        return t.db().insert(
            QStringLiteral("insert into invoice (date, starttime, endtime, staff, customerid, total, discount, cardcharge, "
                           "nettotal, cash, card, coupon, layaway, changedue, cancel, refund) "
                           "values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
            {QDate(2012, 5, 9), QTime(14, 7, 3), QTime(14, 9, 0), QStringLiteral("Ann"), i.customerid, i.total, i.discount,
             i.cardcharge, i.nettotal, i.cash, i.card, i.coupon, i.layaway, i.changedue, i.cancel, i.refund});
    }
    // voidcancel follows the codes in saleLines_data: 0 prints as sold, 1 as VOIDED and 2 as
    // CANCELLED.
    void addSale(qint64 invoice, const char* description, int units, double amount, int voidcancel = 0)
    {
        t.exec(QStringLiteral("insert into sale (invoiceid, description, units, totalamount, voidcancel) values (?,?,?,?,?)"),
               {invoice, QString::fromLatin1(description), units, amount, voidcancel});
    }
    // Stores a text setting that Receipts reads while printing, such as the business name, address
    // or advert.
    void setSetting(const char* property, const QString& value)
    {
        t.exec(QStringLiteral("insert into sysdatatext (property, value) values (?, ?)"), {QString::fromLatin1(property), value});
    }
    // Pads with blanks so that text plus amount fill exactly 40 characters; for "Milk" and "1.20"
    // that is 40 - 4 - 4 = 32 blanks.
    static QString row(const QString& text, const QString& amount)
    {
        return text + QString(40 - text.size() - amount.size(), QLatin1Char(' ')) + amount;
    }
    /// A centred line on the 40-wide page (x = 20 - width / 2, to the nearest
    /// character).
    static QString centre(const QString& text)
    {
        // std::lround rounds halves away from zero, so "INVOICE" (7 characters) gets lround(16.5)
        // = 17 blanks and the single blank " " used for empty lines gets lround(19.5) = 20.
        return QString(int(std::lround(20 - text.size() / 2.0)), QLatin1Char(' ')) + text;
    }
    QStringList printed() const
    {
        // Gives an empty list when nothing was printed, so a failed print shows up as a mismatch
        // instead of last() being called on an empty list.
        return printer->documents.isEmpty() ? QStringList() : printer->documents.last().texts();
    }
    /// The lines between the blank after the header and SUB TOTAL.
    QStringList itemLines() const
    {
        const QStringList all = printed();
        // Adding 2 skips the header's last line and the centred blank after it; when the header is
        // missing, indexOf gives -1, from becomes 1 and the check below rejects it.
        const int from = all.indexOf(QStringLiteral("Customer No : 0")) + 2;
        // Only a SUB TOTAL of 8.00 is searched for, which matches the total of every invoice that
        // saleLines creates.
        const int to = all.indexOf(row(QStringLiteral("SUB TOTAL"), QStringLiteral("8.00")));
        // A marker list instead of an empty one, so a missing header can never pass for the tests
        // that expect no item lines.
        return from < 2 || to < from ? QStringList{QStringLiteral("<not found>")} : all.mid(from, to - from);
    }

private slots:
    void init()
    {
        REQUIRE_DB(t);
        // Starting from an empty database is what lets every test expect "Invoice No : 1".
        t.reset();
        printer = std::make_unique<RecordingPrinter>(40);
    }

    void fullReceipt()
    {
        setSetting("businessname", QStringLiteral("Corner Shop"));
        setSetting("businessaddress", QStringLiteral("1 High Street"));
        // SUB TOTAL prints the stored total of 5.17 rather than a sum of the sale lines; change
        // due is 10.00 - 4.37 = 5.63.
        const qint64 id = addInvoice({.total = 5.17, .discount = 0.5, .nettotal = 4.37, .cash = 10, .changedue = 5.63});
        addSale(id, "Milk", 1, 1.20);
        addSale(id, "Cola", 3, 2.97);
        // A voided line too long for one row: the expected output breaks it after "2", and the
        // rest continues on a line that starts with a blank and is padded with blanks.
        addSale(id, "Semi Skimmed Milk 2 Litre Bottle Fresh", 1, 1.45, 1);
        addSale(id, "Bread", 0, -1.00); // a stored deduction line: not an item
        // The offer line is multiplied by its units: Meal deal's 0.15 reduction over 2 units
        // prints as "2XMeal deal" at -0.30, while a single unit gets no count prefix.
        t.exec(QStringLiteral("insert into invoiceoffer (invoiceid, offerid, description, reduction, units) values "
                              "(?, 1, '3 for 2 Cola', 0.99, 1), (?, 2, 'Meal deal', 0.15, 2)"),
               {id, id});
        // Both lines with tax id 1 print as one "VAT 20%" line of 0.20 + 0.50 = 0.70, and the bag
        // levy prints on its own.
        t.exec(QStringLiteral("insert into invoicetaxes (invoiceid, barcode, taxid, taxname, total, units) values "
                              "(?, '1', 1, 'VAT 20%', 0.2, 1), (?, '2', 1, 'VAT 20%', 0.5, 3), (?, '3', 2, 'Bag levy', 0.05, 1)"),
               {id, id, id});
        // Although this advert is set, the expected receipt has no advert line, because
        // PrintLastInvoice leaves it out (see advertOnReprintOnly).
        setSetting("receiptadvert", QStringLiteral("Fresh bread daily"));

        Receipts receipts(t.till(), *printer);
        QVERIFY(receipts.PrintLastInvoice());
        const QStringList expected = {
            centre(QStringLiteral("Corner Shop")),
            centre(QStringLiteral("1 High Street")),
            centre(QStringLiteral("INVOICE")),
            centre(QStringLiteral(" ")),
            QStringLiteral("Invoice No : 1"),
            QStringLiteral("Staff : Ann"),
            QStringLiteral("Date/Time : 09/05/2012 - 14:07:03"),
            QStringLiteral("Customer No : 0"),
            centre(QStringLiteral(" ")),
            row(QStringLiteral("Milk"), QStringLiteral("1.20")),
            row(QStringLiteral("3 X Cola"), QStringLiteral("2.97")),
            row(QStringLiteral("VOIDED Semi Skimmed Milk 2"), QStringLiteral("1.45")),
            QStringLiteral(" Litre Bottle Fresh") + QString(17, QLatin1Char(' ')),
            row(QStringLiteral("SUB TOTAL"), QStringLiteral("5.17")),
            centre(QStringLiteral(" ")),
            QStringLiteral("Offer Deductions"),
            row(QStringLiteral("3 for 2 Cola"), QStringLiteral("-0.99")),
            row(QStringLiteral("2XMeal deal"), QStringLiteral("-0.30")),
            centre(QStringLiteral(" ")),
            QStringLiteral("Taxes"),
            row(QStringLiteral("VAT 20%"), QStringLiteral("0.70")),
            row(QStringLiteral("Bag levy"), QStringLiteral("0.05")),
            centre(QStringLiteral(" ")),
            row(QStringLiteral("Discount"), QStringLiteral("0.50")),
            row(QStringLiteral("Cash"), QStringLiteral("10.00")),
            row(QStringLiteral("NET TOTAL"), QStringLiteral("4.37")),
            row(QStringLiteral("CHANGE DUE"), QStringLiteral("5.63")),
            centre(QStringLiteral(" ")),
            centre(QStringLiteral(" ")),
            centre(QStringLiteral("--End Of Invoice--")),
            centre(QStringLiteral(" ")),
            centre(QStringLiteral(" ")),
        };
        QCOMPARE(printed(), expected);
        // A successful print leaves no user message behind.
        QVERIFY(t.messages().all().isEmpty());

        // Sizes and weights: name and title large, body small, totals bold.
        const auto& lines = printer->documents.last().lines;
        // The business name and the title print at 14, the address and the body at 10, and the
        // blank line after the title at 12.
        QCOMPARE(lines.at(0).fontSize, 14.0);
        QCOMPARE(lines.at(1).fontSize, 10.0);
        QCOMPARE(lines.at(2).fontSize, 14.0);
        QCOMPARE(lines.at(3).fontSize, 12.0);
        QCOMPARE(lines.at(4).fontSize, 10.0);
        // Keeping the first nine characters of each bold line is enough, since both bold labels
        // are nine characters long.
        QStringList bold;
        for (const auto& l : lines)
            if (l.bold)
                bold << l.text.left(9);
        QCOMPARE(bold, (QStringList{QStringLiteral("SUB TOTAL"), QStringLiteral("NET TOTAL")}));
    }

    // Each row gives a sale's void/cancel code, units and description, and the item lines expected
    // between the header and SUB TOTAL; a count prefix "n X " appears only above one unit, and a
    // status word goes in front of it.
    void saleLines_data()
    {
        QTest::addColumn<int>("voidcancel");
        QTest::addColumn<int>("units");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("sold, one") << 0 << 1 << QStringLiteral("Milk") << QStringList{row("Milk", "8.00")};
        QTest::newRow("sold, three") << 0 << 3 << QStringLiteral("COLA") << QStringList{row("3 X COLA", "8.00")};
        QTest::newRow("voided, one") << 1 << 1 << QStringLiteral("Milk") << QStringList{row("VOIDED Milk", "8.00")};
        QTest::newRow("voided, two") << 1 << 2 << QStringLiteral("Milk") << QStringList{row("VOIDED 2 X Milk", "8.00")};
        QTest::newRow("cancelled, one") << 2 << 1 << QStringLiteral("Milk") << QStringList{row("CANCELLED Milk", "8.00")};
        QTest::newRow("cancelled, four") << 2 << 4 << QStringLiteral("Milk")
                                         << QStringList{row("CANCELLED 4 X Milk", "8.00")};
        // A null QString becomes an empty description through toLatin1, and a sale with no
        // description prints no item line at all.
        QTest::newRow("empty description prints nothing") << 0 << 1 << QString() << QStringList{};
        QTest::newRow("no units: not an item") << 0 << 0 << QStringLiteral("Deduction") << QStringList{};
    }
    void saleLines()
    {
        QFETCH(int, voidcancel);
        QFETCH(int, units);
        QFETCH(QString, description);
        QFETCH(QStringList, lines);
        // A total of 8 makes the SUB TOTAL row read 8.00, which is the row itemLines looks for.
        const qint64 id = addInvoice({.total = 8});
        addSale(id, description.toLatin1().constData(), units, 8.00, voidcancel);
        QVERIFY(Receipts(t.till(), *printer).PrintInvoice(id));
        QCOMPARE(itemLines(), lines);
    }

    // With only a card payment, and no offers, taxes or refunds, none of the optional headings may
    // appear.
    void noTaxesNoOffersNoHeadings()
    {
        const qint64 id = addInvoice({.total = 8, .nettotal = 8, .card = 8});
        addSale(id, "Milk", 1, 8);
        QVERIFY(Receipts(t.till(), *printer).PrintInvoice(id));
        const QStringList all = printed();
        QVERIFY(!all.contains(QStringLiteral("Taxes")));
        QVERIFY(!all.contains(QStringLiteral("Offer Deductions")));
        QVERIFY(!all.contains(QStringLiteral("Refunds")));
        // Only the payment used; CHANGE DUE even at nothing.
        const int sub = all.indexOf(row(QStringLiteral("SUB TOTAL"), QStringLiteral("8.00")));
        QVERIFY(sub > 0);
        // The blank after SUB TOTAL is followed directly by the payment block, and the zero
        // discount and cash amounts get no lines.
        QCOMPARE(all.mid(sub + 1, 4), (QStringList{centre(QStringLiteral(" ")),
                                                   row(QStringLiteral("Credit/Debit Card"), QStringLiteral("8.00")),
                                                   row(QStringLiteral("NET TOTAL"), QStringLiteral("8.00")),
                                                   row(QStringLiteral("CHANGE DUE"), QStringLiteral("0.00"))}));
    }

    // Every payment field is non-zero with a different amount, 1 to 6, so the order they print in
    // can be read from the amounts.
    void paymentsInOrder()
    {
        const qint64 id =
            addInvoice({.discount = 1, .cardcharge = 2, .cash = 3, .card = 4, .coupon = 5, .layaway = 6});
        QVERIFY(Receipts(t.till(), *printer).PrintInvoice(id));
        const QStringList all = printed();
        const int first = all.indexOf(row(QStringLiteral("Discount"), QStringLiteral("1.00")));
        QVERIFY(first > 0);
        QCOMPARE(all.mid(first, 6), (QStringList{row("Discount", "1.00"), row("Card Charge", "2.00"), row("Cash", "3.00"),
                                                 row("Credit/Debit Card", "4.00"), row("Coupon", "5.00"),
                                                 row("Layaway", "6.00")}));
    }

    // The invoice's cancel value chooses the banner: 0 prints none, 1 CANCELLED and 2 REFUNDED.
    void banners_data()
    {
        QTest::addColumn<int>("cancel");
        QTest::addColumn<QString>("banner");
        QTest::newRow("normal") << 0 << QString();
        QTest::newRow("cancelled") << 1 << QStringLiteral("THIS INVOICE CANCELLED");
        QTest::newRow("refunded") << 2 << QStringLiteral("THIS INVOICE REFUNDED");
    }
    void banners()
    {
        QFETCH(int, cancel);
        QFETCH(QString, banner);
        const qint64 id = addInvoice({.cancel = cancel});
        // On a cancelled invoice the sale is stored with voidcancel 2, so its line must read
        // "CANCELLED Milk"; the other cases store a plain sale.
        addSale(id, "Milk", 1, 1.2, cancel == 1 ? 2 : 0);
        QVERIFY(Receipts(t.till(), *printer).PrintInvoice(id));
        QStringList head;
        // Trimming removes the centring, and the centred blank line trims to "".
        for (const QString& l : printed().mid(0, 4))
            head << l.trimmed();
        // A banner takes the place of the invoice number and staff lines among the first four,
        // with a blank line after it.
        const QStringList expected = banner.isEmpty()
                                         ? QStringList{"INVOICE", "", "Invoice No : 1", "Staff : Ann"}
                                         : QStringList{"INVOICE", "", banner, ""};
        QCOMPARE(head, expected);
        QCOMPARE(printed().contains(row(QStringLiteral("CANCELLED Milk"), QStringLiteral("1.20"))), cancel == 1);
    }

    // The advert is printed only by PrintInvoice, and then on the line right after CHANGE DUE;
    // PrintLastInvoice leaves it out.
    void advertOnReprintOnly()
    {
        setSetting("receiptadvert", QStringLiteral("Lottery tickets sold here"));
        const qint64 id = addInvoice({});
        Receipts receipts(t.till(), *printer);
        QVERIFY(receipts.PrintLastInvoice());
        QVERIFY(!printed().contains(QStringLiteral("Lottery tickets sold here")));
        QVERIFY(receipts.PrintInvoice(id));
        const QStringList all = printed();
        // The empty invoice has no change, so its CHANGE DUE row reads 0.00.
        QCOMPARE(all.indexOf(QStringLiteral("Lottery tickets sold here")), all.indexOf(row("CHANGE DUE", "0.00")) + 1);
    }

    void refunds()
    {
        // The refund of 3.40 equals the two refund lines, 1.20 + 2.20, and cancel 2 marks the
        // invoice refunded.
        const qint64 id = addInvoice({.refund = 3.40, .cancel = 2});
        t.exec(QStringLiteral("insert into refund (invoiceid, description, units, amount) values "
                              "(?, 'Milk', 1, 1.20), (?, 'Cola', 2, 2.20)"),
               {id, id});
        // 0.60 of tax over 3 units, 2 of them refunded; an untouched line.
        t.exec(QStringLiteral("insert into invoicetaxes (invoiceid, barcode, taxid, taxname, total, units, refund) values "
                              "(?, '1', 1, 'VAT', 0.6, 3, 2), (?, '2', 1, 'VAT', 1.0, 1, 0)"),
               {id, id});
        QVERIFY(Receipts(t.till(), *printer).PrintInvoice(id));
        const QStringList all = printed();
        const int from = all.indexOf(QStringLiteral("Refunds"));
        QVERIFY(from > 0);
        // Tax refund is the line's tax times refunded units over units, 0.60 × 2 / 3 = 0.40; the
        // second tax line has no refunded units and adds nothing.
        QCOMPARE(all.mid(from, 5), (QStringList{QStringLiteral("Refunds"), row("Refund Milk", "1.20"),
                                                row("Refund 2 X Cola", "2.20"), row("Total Tax Refund", "0.40"),
                                                row("TOTAL REFUND", "3.40")}));
        // TOTAL REFUND is bold and the line after it is not.
        QVERIFY(printer->documents.last().lines.at(from + 4).bold);
        QVERIFY(!printer->documents.last().lines.at(from + 5).bold);
    }

    // A tax line with no refunded units on an invoice with no refund must produce neither a tax
    // refund line nor a refund total.
    void noTaxRefundLineWithoutRefundedTax()
    {
        const qint64 id = addInvoice({});
        t.exec(QStringLiteral("insert into invoicetaxes (invoiceid, taxid, taxname, total, units, refund) "
                              "values (?, 1, 'VAT', 0.6, 3, 0)"),
               {id});
        QVERIFY(Receipts(t.till(), *printer).PrintInvoice(id));
        for (const QString& l : printed())
            QVERIFY2(!l.contains(QLatin1String("Tax Refund")) && !l.contains(QLatin1String("TOTAL REFUND")), qPrintable(l));
    }

    // Each row gives whether a sale is open, whether PrintLastInvoice or PrintInvoice is called,
    // the invoice id and the single message expected.
    void refusals_data()
    {
        QTest::addColumn<bool>("saleOpen");
        QTest::addColumn<bool>("last");
        QTest::addColumn<qint64>("invoice");
        QTest::addColumn<QString>("message");
        QTest::newRow("sale open, last") << true << true << qint64(0)
                                         << QStringLiteral("Please complete the current sale operation");
        QTest::newRow("sale open, reprint") << true << false << qint64(1)
                                            << QStringLiteral("Please complete the current sale operation");
        QTest::newRow("no such invoice") << false << false << qint64(99) << QStringLiteral("Invoice 99 was not found");
    }
    void refusals()
    {
        QFETCH(bool, saleOpen);
        QFETCH(bool, last);
        QFETCH(qint64, invoice);
        QFETCH(QString, message);
        addInvoice({});
        // An open sale blocks both print calls, whatever invoice exists.
        t.session().InvoiceOpen = saleOpen;
        Receipts receipts(t.till(), *printer);
        QVERIFY(!(last ? receipts.PrintLastInvoice() : receipts.PrintInvoice(invoice)));
        QCOMPARE(t.messages().all(), QStringList{message});
        // A refusal must leave no finished document and no lines waiting in the printer's current
        // document.
        QVERIFY(printer->documents.isEmpty());
        QVERIFY(printer->current.lines.isEmpty());
    }

    // Rows give the session's LastInvoiceId, the invoicetill rows that assign invoices 1 and 2 to
    // tills, and a line the receipt must contain, or empty when nothing may print. The cases: the
    // till's own last id wins; 0 or an unknown id falls back to this till's newest; with no rows
    // at all, the newest invoice overall; with only another till's row, the newest invoice that
    // has no row; and when every invoice belongs to another till, nothing.
    void lastInvoiceIsThisTillsOwn_data()
    {
        QTest::addColumn<qint64>("current");
        QTest::addColumn<QString>("owners"); // invoicetill: whose each invoice is
        QTest::addColumn<QString>("printed"); // empty: nothing printed
        const QString both = QStringLiteral("(1, 'till-a'), (2, 'till-b')");
        QTest::newRow("this till's last invoice") << qint64(1) << both << QStringLiteral("Invoice No : 1");
        QTest::newRow("none this run: this till's newest") << qint64(0) << both << QStringLiteral("Invoice No : 1");
        QTest::newRow("unknown id: this till's newest") << qint64(7) << both << QStringLiteral("Invoice No : 1");
        QTest::newRow("none on record: the newest") << qint64(0) << QString() << QStringLiteral("Invoice No : 2");
        QTest::newRow("none of its own: the newest unrecorded")
            << qint64(0) << QStringLiteral("(2, 'till-b')") << QStringLiteral("Invoice No : 1");
        QTest::newRow("a new till: never another's") << qint64(0) << QStringLiteral("(1, 'till-b'), (2, 'till-b')")
                                                     << QString();
    }
    void lastInvoiceIsThisTillsOwn()
    {
        QFETCH(qint64, current);
        QFETCH(QString, owners);
        QFETCH(QString, printed);
        addInvoice({});
        addInvoice({}); // another till's, finished a moment later
        // The data's value list is appended to the insert statement as it stands.
        if (!owners.isEmpty())
            t.db().ExecuteSql(QStringLiteral("insert into invoicetill(invoiceid, till) values") + owners);
        // till-a is the till doing the printing in every row.
        t.session().TillName = QStringLiteral("till-a");
        t.session().LastInvoiceId = current;
        QCOMPARE(Receipts(t.till(), *printer).PrintLastInvoice(), !printed.isEmpty());
        if (printed.isEmpty())
            QCOMPARE(t.messages().all(), QStringList{QStringLiteral("There is no invoice to print")});
        else
            QVERIFY(this->printed().contains(printed));
    }

    // With no invoices at all, PrintLastInvoice refuses with a message and prints nothing.
    void nothingToPrintOnAnEmptyDatabase()
    {
        QVERIFY(!Receipts(t.till(), *printer).PrintLastInvoice());
        QCOMPARE(t.messages().all(), QStringList{QStringLiteral("There is no invoice to print")});
        QVERIFY(printer->documents.isEmpty());
    }

    void printerFailureStopsTheReceipt()
    {
        const qint64 id = addInvoice({});
        addSale(id, "Milk", 1, 1.2);
        // The printer's next line fails with this text, which must reach the user as an error and
        // also appear in the log.
        printer->failNextLine(QStringLiteral("Printer is offline"));
        Receipts receipts(t.till(), *printer);
        QVERIFY(!receipts.PrintInvoice(id));
        QCOMPARE(t.messages().errors(), QStringList{QStringLiteral("Printer is offline")});
        QVERIFY(t.logText().contains(QLatin1String("Printer is offline")));
        // The failed receipt is not kept as a document.
        QVERIFY(printer->documents.isEmpty());
        // The next receipt is whole, with nothing of the failed one on it.
        QVERIFY(receipts.PrintInvoice(id));
        // With no business name set, the reprint's first line is the title, which proves nothing
        // from the failed attempt was carried over.
        QCOMPARE(printed().first().trimmed(), QStringLiteral("INVOICE"));
    }
};

QTEST_MAIN(TestReceipts)
#include "test_receipts.moc"
