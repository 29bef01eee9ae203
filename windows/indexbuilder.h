#pragma once
// The first reading of a folder into the visit index, off the window's
// thread where it takes a while: on a file share, a folder never read on this
// computer is every log read over the network. Until it is done the notice
// and the fever count say 集計中, and the windows go on as ever.

#include <QObject>

#include "records/bytes.h"
#include "windows/services.h"

namespace windows {

// Tells the windows when the index has been read in the background.
class IndexReady : public QObject {
  Q_OBJECT

 public:
  static IndexReady& Instance();

 signals:
  // The shared index holds the folder now: what waited for it may ask again.
  void ready();
};

// Whether SharedVisitIndex may be refreshed and asked about the folder now:
// when reading the folder is quick (not on a file share whose stamps cost
// round trips), or when the index holds it and nothing was saved in it since
// (VisitIndex::QuickToRefresh). Otherwise the index is read, or brought up to
// date, on a thread of its own, started here if none is running, and false is
// returned; IndexReady::ready follows once it is in place. A reading that
// failed leaves the next call to read the folder here, and say why.
bool IndexAvailable(const Services& services, const records::Bytes& folder);

// Starts that reading when one would be needed, so that it is done by the
// time the teacher chooses a class or a student: at the opening of an entry
// window, and after a save.
void PrepareIndex(const Services& services, const records::Bytes& folder);

// While an entry window is open on a file share: looks at the folder's stamp
// on a thread, and when another computer saved since the index's last
// refresh, brings the index up to date there too, so that the next choice
// finds it ready. Called every kWatchInterval.
void WatchForSaves(const Services& services, const records::Bytes& folder);
inline constexpr int kWatchIntervalMs = 3000;

// Whether IndexReady::ready is being told: the shared index was just read
// in the background, as fresh as a refresh would make it, which is then
// not worth another listing of the folder.
bool IndexJustRead();

// The caption shown while the index is being read.
inline constexpr const char* kCounting = "集計中";

// Waits until no reading (nor look at the folder) runs in the background.
void WaitForIndex();

// For tests: holds a reading in the background (the index's, the
// statistics') back from starting, until released.
void HoldIndexReading(bool hold);
// Called first by each reading in the background.
void WaitWhileReadingHeld();

}  // namespace windows
