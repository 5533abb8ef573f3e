/*
 * Starts one QProcess and turns its several possible endings into a single call of `done`. The
 * time limit, a failed start and a normal exit each go through the shared `finish`, which lets
 * only the first of them report and then disposes of the process. Handlers are connected before
 * the start, so an early failure is not missed.
 */
#include "RumoApp/Update/ToolRun.h"

#include "RumoApp/Update/UpdateReasons.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTimer>

#include <memory>

namespace rumo::app {

void ToolRun::run(const std::string& path, const std::vector<std::string>& arguments, QObject* context,
                  std::function<void(std::optional<UpdateFailure>)> done) {
    auto* process = new QProcess(context);
    QStringList list;
    for (const std::string& argument : arguments) {
        list << QString::fromStdString(argument);
    }
    process->setProgram(QString::fromStdString(path));
    // The arguments go to the tool as a list with no shell between, so a path with spaces needs no
    // quoting.
    process->setArguments(list);
    // unzip takes options from these too; what runs is exactly the argument list.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"UNZIP", "UNZIPOPT", "ZIPINFO", "ZIPINFOOPT"}) {
        environment.remove(QString::fromLatin1(name));
    }
    process->setProcessEnvironment(environment);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());

    // Each handler holds a copy of `finish`; the shared pointer makes them all see the same
    // callback, and so the same emptied one.
    auto callback = std::make_shared<std::function<void(std::optional<UpdateFailure>)>>(std::move(done));
    auto finish = [process, callback](std::optional<UpdateFailure> failure) {
        if (!*callback) {
            return; // errorOccurred and finished may both come
        }
        // Emptied before the call, so a signal arriving while `done` runs finds nothing left to
        // report. A moved-from std::function has no specified state, hence the explicit null that
        // follows.
        auto call = std::move(*callback);
        *callback = nullptr;
        // Deferred, because this runs inside one of the process's own signals.
        process->deleteLater();
        call(std::move(failure));
    };
    auto* limit = new QTimer(process);
    limit->setSingleShot(true);
    QObject::connect(limit, &QTimer::timeout, process, [process, path, finish] {
        process->kill();
        process->waitForFinished(1000);
        finish(UpdateFailure{path + " did not finish within " + std::to_string(timeLimitMs / 1000) + " s"});
    });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, finish](QProcess::ProcessError error) {
                         // A process that never started sends no finished signal, so it is
                         // reported here. A crash also raises errorOccurred, but finished follows
                         // and reports that one.
                         if (error == QProcess::FailedToStart) {
                             finish(UpdateFailure{process->errorString().toStdString()});
                         }
                     });
    QObject::connect(
        process, &QProcess::finished, process, [path, finish](int code, QProcess::ExitStatus status) {
            if (status == QProcess::CrashExit) {
                finish(UpdateFailure{path + " was ended by a signal"});
            } else if (code != 0) {
                finish(UpdateFailure{path + std::string(UpdateReasons::toolFailed) + std::to_string(code)});
            } else {
                finish(std::nullopt);
            }
        });
    limit->start(timeLimitMs);
    process->start();
}

} // namespace rumo::app
