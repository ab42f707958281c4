// vardelo-batch --account NAME FILE
//
// The batch recharge without a window: the rows of an .xlsx or .csv file, checked, priced and
// sent once each through the account's journal, like the client's 批量充值. The login
// password and then the pay password are read from standard input, one line each. See
// packaging/man/vardelo-batch.1.in for the lines it prints and its exit codes.

#include "BatchCommand.h"
#include "SecretLine.h"

#include "session/core/AppConfig.h"
#include "session/core/AppContext.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // The client's name: the journal of an account is the one the client keeps.
    QCoreApplication::setApplicationName(QStringLiteral("Vardelo"));

    QTextStream out(stdout);
    QTextStream err(stderr);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Recharges the rows of an .xlsx or .csv file (number, face value, optional kind and "
        "note), each exactly once. Reads the login password, then the pay password, one line "
        "each, from standard input. Prints one line per row as its status changes (line, kind, "
        "number, face value, status, order number, text; tab-separated) and a summary.\n"
        "Exit status: 0 every valid row settled or refused, 1 wrong usage, 2 file unreadable "
        "or nothing to send, 3 not started (login, service, journal, another run), 4 "
        "stopped (wrong pay password), 5 rows left unconfirmed.\n"
        "Running the same command again after it was interrupted resumes the batch."));
    parser.addHelpOption();
    const QCommandLineOption account(QStringLiteral("account"),
                                     QStringLiteral("The account that pays the batch."),
                                     QStringLiteral("NAME"));
    const QCommandLineOption sendDuplicates(
        QStringLiteral("send-duplicates"),
        QStringLiteral("Also send rows with the kind, number and face value of an earlier row."));
    const QCommandLineOption resendUnconfirmed(
        QStringLiteral("resend-unconfirmed"),
        QStringLiteral("Send again the rows that went out without an answer and that the "
                       "service's records still do not list once it has had time."));
    const QCommandLineOption again(
        QStringLiteral("again"),
        QStringLiteral("Make a new batch of a file whose batch has already finished."));
    parser.addOptions({account, sendDuplicates, resendUnconfirmed, again});
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The .xlsx or .csv file."));
    // A parse error, such as an unknown option or a missing value for --account, ends with the
    // Usage code before any password is read.
    if (!parser.parse(QCoreApplication::arguments())) {
        err << parser.errorText() << Qt::endl;
        return BatchCommand::Usage;
    }
    // showHelp prints the help text and exits the process with the given code, so nothing below
    // runs.
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(0);
    const QStringList files = parser.positionalArguments();
    // Exactly one FILE and a non-empty --account are required; extra or missing files also end as
    // Usage.
    if (!parser.isSet(account) || parser.value(account).isEmpty() || files.size() != 1) {
        err << QStringLiteral("usage: vardelo-batch --account NAME FILE (see --help)") << Qt::endl;
        return BatchCommand::Usage;
    }

    // Passwords are read only after the arguments check out, so a usage error never waits on
    // standard input.
    std::optional<QString> loginPassword = SecretLine::read(QStringLiteral("登录密码："));
    // The pay password is asked for only when the login line was read.
    std::optional<QString> payPassword =
        loginPassword ? SecretLine::read(QStringLiteral("支付密码：")) : std::nullopt;
    // An empty line counts as missing, the same as end of input.
    if (!loginPassword || !payPassword || loginPassword->isEmpty() || payPassword->isEmpty()) {
        err << QStringLiteral("standard input must hold the login password and the pay password, "
                              "one line each")
            << Qt::endl;
        return BatchCommand::Usage;
    }

    // The context and the command live on this stack frame until exec returns, so the running
    // coroutine can use them throughout.
    AppContext context(AppConfig::fromEnvironment());
    BatchCommand command(context,
                         {.account = parser.value(account),
                          .file = files.first(),
                          .sendDuplicates = parser.isSet(sendDuplicates),
                          .resendUnconfirmed = parser.isSet(resendUnconfirmed),
                          .again = parser.isSet(again)},
                         out, err);
    // Queued, so an exit code emitted before exec() has started is delivered once the event loop
    // runs; QCoreApplication::exit does nothing while no loop is running.
    QObject::connect(
        &command, &BatchCommand::finished, &app,
        [](int exitCode) { QCoreApplication::exit(exitCode); }, Qt::QueuedConnection);
    // run() goes on until its first suspension and then continues from the event loop; its task is
    // not awaited here, and finished() is the only way the result comes back.
    command.run(*loginPassword, *payPassword);
    // The local copies are overwritten with NUL characters once run() has received its arguments.
    loginPassword->fill(QLatin1Char('\0'));
    payPassword->fill(QLatin1Char('\0'));
    // The process exit status is the code finished() handed to QCoreApplication::exit.
    return QCoreApplication::exec();
}
