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
  records::Bytes folder;
  bool failed = false;
};

std::atomic<bool> held{false};
bool handingOver = false;

Reading& Current() {
  static Reading reading;
  return reading;
}

}  // namespace

IndexReady& IndexReady::Instance() {
  static IndexReady instance;
  return instance;
}

bool IndexAvailable(const Services& services, const records::Bytes& folder) {
  if (SharedVisitIndex().Holds(folder)) return true;
  Reading& reading = Current();
  if (reading.thread != nullptr) return false;
  if (reading.failed && reading.folder == folder) {
    reading.failed = false;
    return true;  // read here, and its error shown
  }
  if (!records::StampsCostRoundTrips(folder)) return true;

  // The thread reads into an index of its own, handed over on the window's
  // thread.
  auto index = std::make_shared<reports::VisitIndex>();
  auto failed = std::make_shared<bool>(false);
  const records::RegionalSettings settings = services.settings;
  const records::Moment now = services.now();
  reading.folder = folder;
  reading.thread = QThread::create([index, failed, folder, settings, now] {
    WaitWhileReadingHeld();
    try {
      index->Refresh(folder, settings, now);
    } catch (const records::PlatformError&) {
      *failed = true;
    }
  });
  QObject::connect(reading.thread, &QThread::finished, &IndexReady::Instance(), [index, failed, folder] {
    Reading& done = Current();
    done.thread->deleteLater();
    done.thread = nullptr;
    done.failed = *failed;
    const bool read = !*failed && records::WorkingFolder() == folder;
    if (read) SharedVisitIndex() = std::move(*index);
    handingOver = read;
    emit IndexReady::Instance().ready();
    handingOver = false;
  });
  // The program ends only once the reading is done with the folder's cache.
  static const bool waitsAtQuit = [] {
    if (QCoreApplication* application = QCoreApplication::instance()) {
      QObject::connect(application, &QCoreApplication::aboutToQuit, [] { WaitForIndex(); });
    }
    return true;
  }();
  (void)waitsAtQuit;
  reading.thread->start();
  return false;
}

void HoldIndexReading(bool hold) { held = hold; }

bool IndexJustRead() { return handingOver; }

void WaitWhileReadingHeld() {
  while (held) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void WaitForIndex() {
  Reading& reading = Current();
  if (reading.thread != nullptr) reading.thread->wait();
}

}  // namespace windows
