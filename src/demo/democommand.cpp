/*
 * Runs the demo load for the command line. On failure it shows the reason through the till's
 * messages and returns 1. On success it prints the counts and every staff login with its plain
 * password, which only exists in this result, since only hashes are stored.
 */
#include "demo/democommand.h"

#include "core/messages.h"
#include "core/tillcontext.h"
#include "demo/demoshop.h"

#include <QTextStream>

namespace DemoCommand {

int run(TillContext& till, QTextStream& out)
{
    const DemoShop::Result r = DemoShop(till).Load();
    if (!r.loaded) {
        till.messages.ShowError(r.error);
        return 1;
    }
    out << "Demo shop loaded: " << r.products << " products, " << r.offers << " offers, " << r.pastSales
        << " sales over the past days.\n"
        << "Staff logins (the passwords are shown only now; only their hashes are stored):\n";
    for (const DemoShop::StaffLogin& s : r.staff)
        out << "  " << s.displayName << " (" << s.role << "): user name " << s.userName << ", password " << s.password
            << '\n';
    out << "For a barcode sheet to scan from: tillora --barcode-sheet FILE.pdf" << Qt::endl;
    return 0;
}

} // namespace DemoCommand
