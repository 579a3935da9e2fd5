// A child program for the crash test of the preferences store.
//
// bill-cache-writer <organization> <application>
//
// The names are the test program's, so that the writers open the same store as the test. For each
// line "run <name>" read from standard input it starts a writer: a process of its own in which
// the real bill model saves its lost-bill cache through the real store, over and over, each cache
// recognisable by the run's name and a counter, until the test kills it. The writers are forked
// from this program rather than started afresh, so that a few hundred of them cost no more than
// their writes. Output, one line each, flushed at once:
//   pid <pid>          a writer started
//   store <path>       the writer's preferences file
//   done <k>           the writer's cache k is written (its write has returned)
//   ended <pid>        the writer is gone, after everything it printed
#include "model/bill/bm.h"
#include "model/bill/cart_goods.h"
#include "model/bill/goods_sku.h"
#include "support/bill_cache_writer/bill_cache_payload.h"
#include "util/fake_keyring.h"
#include "util/prefs.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

void say(const QByteArray &line)
{
    // One write per line, so that the lines of the writer and of this program never mix.
    const QByteArray out = line + '\n';
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    std::fflush(stdout);
}

// Gone with the process that started this one, should the test itself be killed.
bool dieWithParent() { return prctl(PR_SET_PDEATHSIG, SIGKILL) == 0; }

[[noreturn]] void writeCaches(int argc, char **argv, const QString &organization, const QString &application,
                              const QString &run)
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

    BM bm;
    bm.typeId = 4;
    auto line = std::make_shared<CartGoods>(&bm);
    line->name = QStringLiteral("payload");
    auto sku = std::make_shared<GoodsSku>(line.get());
    sku->setQty(1);
    line->itemList.append(sku);
    bm.goodsList.append(line);
    // A writer the test forgot stops by itself.
    QElapsedTimer alive;
    alive.start();
    for (qint64 k = 0; alive.elapsed() < 60000; ++k) {
        bm.comment = billCacheComment(run, k);
        line->comment = billCachePayload(run, k);
        bm.saveBillLostCache();
        say("done " + QByteArray::number(k));
    }
    _exit(0);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3 || !dieWithParent())
        return 2;
    const QString organization = QString::fromLocal8Bit(argv[1]);
    const QString application = QString::fromLocal8Bit(argv[2]);
    char command[256];
    while (std::fgets(command, sizeof command, stdin)) {
        if (std::strncmp(command, "run ", 4) != 0)
            return 2;
        const QString run = QString::fromLocal8Bit(command + 4).trimmed();
        const pid_t self = getpid();
        const pid_t writer = fork();
        if (writer < 0)
            return 4;
        if (writer == 0) {
            // This program may have gone between the fork and the call.
            if (!dieWithParent() || getppid() != self)
                _exit(2);
            writeCaches(argc, argv, organization, application, run);
        }
        say("pid " + QByteArray::number(writer));
        int status = 0;
        while (waitpid(writer, &status, 0) < 0 && errno == EINTR) {
        }
        say("ended " + QByteArray::number(writer));
    }
    return 0;
}
