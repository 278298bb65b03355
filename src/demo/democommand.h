#pragma once

class QTextStream;
struct TillContext;

/// `tillora --load-demo`: loads the demo shop (see DemoShop) into an empty
/// database and prints the staff's passwords, this once.
namespace DemoCommand {
/// The exit code: 0 loaded, 1 nothing loaded (the reason shown).
int run(TillContext& till, QTextStream& out);
} // namespace DemoCommand
