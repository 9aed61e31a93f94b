// The far end of the message tests: registers as a chain node under the class and title given
// and answers until told to quit (or killed).
// Usage: copydata-partner <class> <title> <peer class> <peer title> <log file>
#include "ChainNode.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6)
        return 2;
    ChainNode node(args[2], args[3], args[4], args[5]);
    node.attach(args[1]);
    if (!node.copyData().registered())
        return 3;
    return app.exec();
}
