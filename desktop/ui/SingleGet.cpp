/*
 * Runs one HTTP GET at a time through a fetch object made by a network module, which is loaded on
 * the first Start that needs it and then kept. Each Start drops any request still running. When
 * the module cannot be loaded, the reason is shown and also handed to finished as the answer's
 * error. Failure turns an answer into the text to show.
 */
#include "desktop/ui/SingleGet.h"

#include "desktop/modules/Modules.h"
#include "platform/vcl/Dialogs.h"

TSingleGet::TSingleGet(QObject* parent, QString module) : QObject(parent), module_(std::move(module)) {}

TSingleGet::~TSingleGet() { Drop(); }

void TSingleGet::Start(const QUrl& address, int timeoutMs, Progress progress, Finished finished)
{
    Drop();
    if (!fetch_) {
        QString file;
        QString error;
        if (auto* module = kelvo::modules::LoadInterface<THttpFetchModule>(module_, &file, &error))
            fetch_ = module->MakeFetch();
        if (!fetch_) {
            const QString why = "The network could not be used: its module " + file + " could not be loaded: " + error;
            platform::vcl::ShowMessage(why.toStdString());
            THttpAnswer answer;
            answer.error = why;
            if (finished)
                finished(answer);
            return;
        }
    }
    fetch_->Get({address, timeoutMs, followRedirects_, kLargestAnswer}, std::move(progress), std::move(finished));
}

void TSingleGet::Drop()
{
    if (fetch_)
        fetch_->Drop();
}

QString TSingleGet::Failure(const THttpAnswer& answer)
{
    if (answer.oversized)
        return QString("The answer is larger than %1 MiB and was not read.").arg(kLargestAnswer / (1024 * 1024));
    return answer.error;
}
