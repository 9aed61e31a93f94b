// Puts the instrument simulators on pseudo-terminals and writes the port map that sends the
// programs' COM numbers there. Runs until interrupted.
//
//   orvi-sim [--map FILE] [--port NAME=COMn]... [--option NAME:KEY=VALUE]... [--list]

#include "PortMap.h"
#include "PtySimulator.h"
#include "SimulatorRegistry.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The signal handler writes to end 1 and the QSocketNotifier in main reads end 0, which moves a
// stop request into the event loop.
int signalPipe[2] = {-1, -1};

void onSignal(int) {
    const char c = 1;
    // Only a one-byte write happens here, since a signal handler may call only async-signal-safe
    // functions; a failed write is ignored.
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &c, 1);
}

// Every launcher error exits with status 2 after printing one line on stderr.
int fail(const QString& message) {
    std::fprintf(stderr, "orvi-sim: %s\n", qPrintable(message));
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    app.setApplicationVersion(ORVI_VERSION);
    parser.setApplicationDescription(
        "Instrument simulators on pseudo-terminals, for the ORVI suite without laboratory "
        "hardware.\n\nEnvironment:\n  ORVI_COMPORTS    the port map the programs read (default "
        "$XDG_CONFIG_HOME/orvi/comports.ini,\n                   the configuration home "
        "defaulting to ~/.config)\n  ORVI_TIME_SCALE  speeds up the simulated instruments' "
        "time, as the programs' (default 1)");
    parser.addHelpOption();
    parser.addVersionOption();
    // By default the map goes to the file the programs read, so they find the pseudo-terminals
    // without any further setting.
    parser.addOption({"map", "Port map file to write (default: the one the programs read).", "file",
                      orvi::PortMap::filePath()});
    parser.addOption({"port", "Simulator NAME on COM number n (repeatable).", "NAME=COMn"});
    parser.addOption({"option", "Setting for simulator NAME (repeatable).", "NAME:KEY=VALUE"});
    parser.addOption({"list", "List the simulators and their default COM numbers."});
    parser.process(app);

    // The entries come sorted by name, so --list prints them in alphabetical order.
    const auto& entries = orvi::SimulatorRegistry::entries();
    if (parser.isSet("list")) {
        for (const auto& e : entries)
            std::printf("%s COM%d\n", qPrintable(e.name), e.defaultComNumber);
        return 0;
    }

    QMap<QString, orvi::SimulatorOptions> options;
    for (const QString& o : parser.values("option")) {
        const qsizetype colon = o.indexOf(':');
        const qsizetype eq = o.indexOf('=', colon + 1);
        if (colon <= 0 || eq <= colon + 1)
            return fail("bad --option " + o + " (expected NAME:KEY=VALUE)");
        // Example: "pump:log=0" gives colon 4 and eq 8, so options["pump"]["log"] = "0". An empty
        // name or key is rejected, an empty value is allowed, and a repeated key keeps the last
        // value.
        options[o.left(colon)][o.mid(colon + 1, eq - colon - 1)] = o.mid(eq + 1);
    }

    QList<QPair<QString, int>> wanted;
    for (const QString& p : parser.values("port")) {
        const qsizetype eq = p.indexOf('=');
        bool ok = false;
        // Example: "detector=COM3" gives eq 8 and mid(eq + 4) = "3". Without a "COM" prefix, ok
        // stays false and the entry is rejected; eq > 0 also rules out an empty name.
        const int com = eq > 0 && p.mid(eq + 1).startsWith("COM", Qt::CaseInsensitive)
                            ? p.mid(eq + 4).toInt(&ok)
                            : 0;
        if (!ok || com < 1 || com > 256)
            return fail("bad --port " + p + " (expected NAME=COMn, n from 1 to 256)");
        wanted.append({p.left(eq), com});
    }
    // With no --port given, every built-in simulator starts on its default COM number.
    if (wanted.isEmpty()) {
        for (const auto& e : entries)
            wanted.append({e.name, e.defaultComNumber});
    }
    if (wanted.isEmpty())
        return fail("no simulators are built in");

    // Stop requests are taken from here on, so one sent as soon as the map is announced ends the
    // launcher cleanly rather than killing it.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return fail("socketpair failed");
    QSocketNotifier stop(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&stop, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);

    std::vector<std::unique_ptr<orvi::PtySimulator>> running;
    QMap<int, QString> map;
    // Stops at the first unknown name or repeated COM number, and the simulators already made are
    // destroyed on return. The same name given for two COM numbers creates two instances.
    for (const auto& [name, com] : wanted) {
        const orvi::SimulatorEntry* entry = orvi::SimulatorRegistry::find(name);
        if (!entry)
            return fail("unknown simulator " + name + " (see --list)");
        if (map.contains(com))
            return fail(QString("COM%1 given twice").arg(com));
        try {
            // A simulator without --option settings gets an empty options map.
            running.push_back(entry->create(options.value(name)));
        } catch (const std::exception& e) {
            return fail(name + ": " + e.what());
        }
        map.insert(com, running.back()->devicePath());
        std::printf("%s COM%d %s\n", qPrintable(name), com,
                    qPrintable(running.back()->devicePath()));
    }

    const QString mapPath = parser.value("map");
    if (!orvi::PortMap::write(mapPath, map))
        return fail("cannot write the port map " + mapPath);
    std::printf("port map %s\n", qPrintable(mapPath));
    // Flushing makes the map line reach a parent reading stdout through a pipe before the event
    // loop blocks.
    std::fflush(stdout);

    return app.exec();
}
