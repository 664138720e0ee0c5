#include "running/OffThread.h"

#include <QEventLoop>
#include <QMetaObject>
#include <thread>

namespace tavrel {

void runOffThread(const std::function<void()>& work)
{
    QEventLoop loop;
    std::thread worker([&] {
        work();
        // Queued: the loop may not have begun yet, and it ends on its own thread.
        QMetaObject::invokeMethod(
            &loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
}

} // namespace tavrel
