#include "windows/indexbuilder.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "records/errors.h"
#include "records/files.h"
#include "reports/entry/visitindex.h"
#include "windows/visitnotice.h"

namespace windows {
namespace {

struct Reading {
  QThread* thread = nullptr;
  QThread* watch = nullptr;  // a look at the folder's stamp
  records::Bytes folder;
  bool failed = false;
};

std::atomic<bool> held{false};
std::atomic<bool> quitting{false};
bool handingOver = false;

Reading& Current() {
  static Reading reading;
  return reading;
}

// The program ends only once the readings are done with the folder's cache:
// told to stop, a reading keeps the copies it took and leaves the rest.
void WaitAtQuit() {
  static const bool waits = [] {
    if (QCoreApplication* application = QCoreApplication::instance()) {
      QObject::connect(application, &QCoreApplication::aboutToQuit, [] {
        quitting = true;
        WaitForIndex();
      });
    }
    return true;
  }();
  (void)waits;
}

// Reads the folder into the index, or brings the index up to date, on a
// thread of its own.
void StartReading(const records::RegionalSettings& settings, const records::Moment& now,
                  const records::Bytes& folder) {
  Reading& reading = Current();
  // The thread reads into an index of its own, handed over on the window's
  // thread: the shared one, brought up to date after a save, or a new one.
  // Meanwhile the shared index is empty, and no one asks it.
  reports::VisitIndex& shared = SharedVisitIndex();
  auto index = std::make_shared<reports::VisitIndex>();
  if (shared.Holds(folder)) *index = std::move(shared);
  shared = reports::VisitIndex();
  auto failed = std::make_shared<bool>(false);
  reading.folder = folder;
  reading.thread = QThread::create([index, failed, folder, settings, now] {
    WaitWhileReadingHeld();
    try {
      index->Refresh(folder, settings, now, &quitting);
    } catch (const records::PlatformError&) {
      *failed = true;
    }
  });
  QObject::connect(reading.thread, &QThread::finished, &IndexReady::Instance(), [index, failed, folder] {
    Reading& done = Current();
    done.thread->deleteLater();
    done.thread = nullptr;
    done.failed = *failed;
    // A reading that failed leaves what the index knew before it.
    const bool sameFolder = records::WorkingFolder() == folder;
    if (sameFolder) SharedVisitIndex() = std::move(*index);
    handingOver = sameFolder && !*failed;
    emit IndexReady::Instance().ready();
    handingOver = false;
  });
  WaitAtQuit();
  reading.thread->start();
}

}  // namespace

IndexReady& IndexReady::Instance() {
  static IndexReady instance;
  return instance;
}

bool IndexAvailable(const Services& services, const records::Bytes& folder) {
  Reading& reading = Current();
  if (reading.thread != nullptr) return false;
  if (reading.failed && reading.folder == folder) {
    reading.failed = false;
    return true;  // read here, and its error shown
  }
  if (!records::StampsCostRoundTrips(folder)) return true;
  if (SharedVisitIndex().QuickToRefresh(folder)) return true;
  StartReading(services.settings, services.now(), folder);
  return false;
}

void PrepareIndex(const Services& services, const records::Bytes& folder) {
  (void)IndexAvailable(services, folder);
}

void WatchForSaves(const Services& services, const records::Bytes& folder) {
  Reading& reading = Current();
  if (reading.thread != nullptr || reading.watch != nullptr) return;
  if (!records::StampsCostRoundTrips(folder)) return;
  const reports::VisitIndex& shared = SharedVisitIndex();
  if (!shared.Holds(folder)) return;  // a choice reads it
  auto changed = std::make_shared<bool>(false);
  reading.watch = QThread::create(
      [changed, folder, known = shared.FolderStamp()] { *changed = records::EntryStamp(folder) != known; });
  QObject::connect(reading.watch, &QThread::finished, &IndexReady::Instance(),
                   [changed, folder, settings = services.settings, now = services.now] {
                     Reading& done = Current();
                     done.watch->deleteLater();
                     done.watch = nullptr;
                     if (*changed && done.thread == nullptr && records::WorkingFolder() == folder &&
                         SharedVisitIndex().Holds(folder)) {
                       StartReading(settings, now(), folder);
                     }
                   });
  WaitAtQuit();
  reading.watch->start();
}

void HoldIndexReading(bool hold) { held = hold; }

bool IndexJustRead() { return handingOver; }

void WaitWhileReadingHeld() {
  while (held) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void WaitForIndex() {
  Reading& reading = Current();
  if (reading.watch != nullptr) reading.watch->wait();
  if (reading.thread != nullptr) reading.thread->wait();
}

}  // namespace windows
