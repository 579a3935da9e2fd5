// A child program for the crash tests of the preferences store and the lost-bill cache.
//
// bill-cache-writer <organization> <application>
//
// The names are the test program's, so that the children open the same store as the test. For
// each command line read from standard input it starts a child: a process of its own in which the
// real bill model works through the real store (and, for "save", the real client), until the test
// kills it. The children are forked from this program rather than started afresh, so that a few
// hundred of them cost no more than their work. Commands:
//   run <name>       saves the lost-bill cache of one bill over and over, each cache recognisable
//                    by the run's name and a counter
//   restore <ms>     loads the newest kept sale into a new sale bill, then, after <ms> and every
//                    <ms> from then on, autosaves it as the form does
//   two <name>       keeps a sale and a purchase open at once and autosaves both, over and over
//   save <root> <deployment file> <token> <supplier> <warehouse> <goods>
//                    keeps a new purchase of one line, then saves it as a draft through the client
//                    at the API root
// Output, one line each, flushed at once:
//   pid <pid>          a child started
//   store <path>       the child's preferences file
//   done <k>           (run) cache k is written (its write has returned)
//   restored <comment> (restore) the kept sale is loaded; saved <k>: its autosave k has returned
//   both <k>           (two) both bills' caches k are written
//   kept, sending      (save) the bill's cache is written; the save is on its way
//   ended <pid>        the child is gone, after everything it printed
#include "model/bill/bm.h"
#include "model/bill/cart_goods.h"
#include "network/deploy_config.h"
#include "network/http_utils.h"
#include "support/bill_cache_writer/bill_cache_payload.h"
#include "support/bill_line_support.h"
#include "util/fake_keyring.h"
#include "util/prefs.h"
#include "util/session.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QStringList>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

void say(const QByteArray &line)
{
    // One write per line, so that the lines of the child and of this program never mix.
    const QByteArray out = line + '\n';
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    std::fflush(stdout);
}

// Gone with the process that started this one, should the test itself be killed.
bool dieWithParent() { return prctl(PR_SET_PDEATHSIG, SIGKILL) == 0; }

// A child that the test forgot stops by itself.
constexpr qint64 kLifeMs = 60000;

void runWriter(const QString &run)
{
    BM bm;
    bm.typeId = 4;
    CartGoods &line = addOneSkuLine(bm, 1, QStringLiteral("payload"));
    QElapsedTimer alive;
    alive.start();
    for (qint64 k = 0; alive.elapsed() < kLifeMs; ++k) {
        bm.comment = billCacheComment(run, k);
        line.comment = billCachePayload(run, k);
        bm.saveBillLostCache();
        say("done " + QByteArray::number(k));
    }
}

void runRestore(int intervalMs)
{
    BM bm;
    bm.typeId = 4;
    bm.readLostCache();
    if (!bm.restoreBillLostCache())
        _exit(5);
    say("restored " + bm.comment.toUtf8());
    QElapsedTimer alive;
    alive.start();
    for (qint64 k = 0; alive.elapsed() < kLifeMs; ++k) {
        QThread::msleep(static_cast<unsigned long>(intervalMs));
        bm.saveBillLostCache();
        say("saved " + QByteArray::number(k));
    }
}

void runTwo(const QString &run)
{
    BM sale;
    sale.typeId = 4;
    addOneSkuLine(sale, 1, QStringLiteral("sale"));
    BM purchase;
    purchase.typeId = 1;
    addOneSkuLine(purchase, 2, QStringLiteral("purchase"));
    QElapsedTimer alive;
    alive.start();
    for (qint64 k = 0; alive.elapsed() < kLifeMs; ++k) {
        sale.comment = QStringLiteral("sale %1/%2").arg(run).arg(k);
        sale.saveBillLostCache();
        purchase.comment = QStringLiteral("purchase %1/%2").arg(run).arg(k);
        purchase.saveBillLostCache();
        say("both " + QByteArray::number(k));
    }
}

void runSave(const QStringList &args)
{
    if (args.size() != 6)
        _exit(2);
    auto config = loadDeployConfig(args[1]);
    if (!config.ok())
        _exit(6);
    DeployConfig::install(*config);
    HttpUtils::instance().setBaseUrl(args[0]);
    Session s = session();
    s.accessToken = args[2];
    setSession(std::move(s));

    BM bm;
    bm.typeId = 1;
    bm.customer.id = args[3].toLongLong();
    bm.customer.name = QStringLiteral("supplier");
    WhseData whse;
    whse.id = args[4].toLongLong();
    bm.setWarehouse(whse);
    CartGoods &line = addOneSkuLine(bm, args[5].toLongLong(), QStringLiteral("goods"));
    line.whseId = whse.id;
    bm.comment = QStringLiteral("held save");
    bm.refreshTotal();
    bm.saveBillLostCache();
    say("kept");
    say("sending");
    (void)QCoro::waitFor(bm.saveBill(0));
    say("answered");
    // The test kills this child before the save is answered; one that was answered waits too.
    QThread::msleep(static_cast<unsigned long>(kLifeMs));
}

[[noreturn]] void child(int argc, char **argv, const QString &organization, const QString &application,
                        const QString &command, const QStringList &args)
{
    QCoreApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(organization);
    QCoreApplication::setApplicationName(application);
    // No keyring: the store takes its key file at once, as the test program does.
    FakeKeyring keyring;
    keyring.state = FakeKeyring::State::NoService;

    Prefs &prefs = Prefs::getInstance();
    say("store " + prefs.filePath().toUtf8());
    if (!prefs.isWritable())
        _exit(3);
    if (command == u"run" && args.size() == 1)
        runWriter(args[0]);
    else if (command == u"restore" && args.size() == 1)
        runRestore(args[0].toInt());
    else if (command == u"two" && args.size() == 1)
        runTwo(args[0]);
    else if (command == u"save")
        runSave(args);
    else
        _exit(2);
    _exit(0);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3 || !dieWithParent())
        return 2;
    const QString organization = QString::fromLocal8Bit(argv[1]);
    const QString application = QString::fromLocal8Bit(argv[2]);
    char line[4096];
    while (std::fgets(line, sizeof line, stdin)) {
        QStringList words = QString::fromLocal8Bit(line).trimmed().split(u' ', Qt::SkipEmptyParts);
        if (words.isEmpty())
            return 2;
        const QString command = words.takeFirst();
        const pid_t self = getpid();
        const pid_t worker = fork();
        if (worker < 0)
            return 4;
        if (worker == 0) {
            // This program may have gone between the fork and the call.
            if (!dieWithParent() || getppid() != self)
                _exit(2);
            child(argc, argv, organization, application, command, words);
        }
        say("pid " + QByteArray::number(worker));
        int status = 0;
        while (waitpid(worker, &status, 0) < 0 && errno == EINTR) {
        }
        say("ended " + QByteArray::number(worker));
    }
    return 0;
}
