/*
 * Builds the position cache of large trees off the GUI thread. One worker per process is shared by
 * all trees through a user count: EnsureWorkerThread starts it and ReleaseWorkerThread stops it
 * with the last user. Queue puts a tree's request on the worker's queue. Run takes it, builds the
 * entries without holding the lock, then publishes them under the lock only if the generation is
 * unchanged, and posts TreeStateMessage. Halt cancels and waits, and TakeResult moves a current
 * result into the caller's array.
 */
#include "controls/vtree/PositionCache.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "controls/vtree/LazyTreeErrors.h"
#include "controls/vtree/NodeWalk.h"
#include "platform/win/window/MessageQueue.h"

bool BuildPositionCache(PLazyNode Root, unsigned VisibleCount, const std::atomic<bool>& Stop,
                        std::vector<TCacheEntry>& Entries)
{
  Entries.clear();
  if (VisibleCount <= CacheThreshold)
    return false;
  // One slot per started block of CacheThreshold nodes: 4500 shown nodes give 3 slots. One more is
  // reserved for the final entry.
  const std::size_t slots = (std::size_t(VisibleCount) + CacheThreshold - 1) / CacheThreshold;
  Entries.reserve(slots + 1);
  PLazyNode node = lt::FirstShownChild(Root);
  unsigned top = 0;
  std::size_t ordinal = 0;
  PLazyNode last = nullptr;
  while (node) {
    if (Stop.load(std::memory_order_relaxed))
      return false;
    // Entries fall at ordinals 0, 2000, 4000 and so on; top then holds the sum of the heights of
    // all earlier shown nodes.
    if (ordinal % CacheThreshold == 0) {
      if (Entries.size() == slots)
        break;  // the array is full
      Entries.push_back({node, top});
    }
    top += node->NodeHeight;
    ++ordinal;
    last = node;
    node = lt::NextShownWithin(node, Root);
  }
  if (Stop.load(std::memory_order_relaxed))
    return false;
  // The final entry (the last node with the bottom of the content) fits only
  // when the walk ended before the array was full.
  if (!node && last && Entries.size() < slots)
    Entries.push_back({last, top});
  // A walk that met fewer than two nodes reports false, even when it filled entries.
  return ordinal > 1;
}

namespace {

struct TWorker {
  std::mutex Lock;
  std::condition_variable WorkSignal;
  std::condition_variable Done;
  std::deque<std::shared_ptr<TCacheValidation>> QueuedTrees;
  TCacheValidation* ActiveTree = nullptr;
  bool Terminated = false;
  int WorkerUsers = 0;
  std::thread Thread;

  // A process may end while trees still exist (exit() with a tree alive):
  // the thread is stopped and joined rather than left to end the process.
  ~TWorker()
  {
    std::thread ending;
    {
      std::lock_guard<std::mutex> hold(Lock);
      Terminated = true;
      if (ActiveTree)
        ActiveTree->Stop.store(true);
      // The thread is moved out under the lock and joined outside it, because Run must take the
      // lock to see Terminated.
      ending = std::move(Thread);
    }
    WorkSignal.notify_all();
    if (ending.joinable())
      ending.join();
  }

  void Run()
  {
    std::unique_lock<std::mutex> hold(Lock);
    for (;;) {
      // Terminated is checked first, so requests still queued at shutdown are dropped.
      WorkSignal.wait(hold, [&] { return Terminated || !QueuedTrees.empty(); });
      if (Terminated)
        return;
      std::shared_ptr<TCacheValidation> tree = QueuedTrees.front();
      QueuedTrees.pop_front();
      // ActiveTree is set under the lock so that Halt can see which tree is being read and wait
      // for it.
      ActiveTree = tree.get();
      // The request is copied under the lock because Queue may rewrite these fields at any time.
      PLazyNode root = tree->Root;
      unsigned count = tree->VisibleCount;
      std::uint64_t generation = tree->RequestGeneration;
      hold.unlock();

      // The GUI thread changes nothing of this tree until Halt has seen
      // ActiveTree go back to nil, so the nodes can be read without locks.
      std::vector<TCacheEntry> entries;
      bool ok = BuildPositionCache(root, count, tree->Stop, entries);

      hold.lock();
      // A rebuild that was stopped or is older than the tree's current generation is thrown away.
      if (ok && !tree->Stop.load() && generation == tree->Generation.load()) {
        tree->Result = std::move(entries);
        tree->ResultGeneration = generation;
        tree->Ready.store(true);
        if (tree->Window)
          PostMessage(tree->Window, TreeStateMessage, 0, 0);
      }
      ActiveTree = nullptr;
      // Busy is cleared whether or not the result was published, so that the next Queue pushes the
      // tree again.
      tree->Busy.store(false);
      Done.notify_all();
    }
  }
};

TWorker& Worker()
{
  static TWorker worker;
  return worker;
}

}  // namespace

void TWorkerThread::EnsureWorkerThread()
{
  TWorker& w = Worker();
  std::lock_guard<std::mutex> hold(w.Lock);
  // The first user starts the thread. Terminated is reset so the new Run does not return at once.
  if (w.WorkerUsers++ == 0) {
    w.Terminated = false;
    w.Thread = std::thread([&w] { w.Run(); });
  }
}

void TWorkerThread::ReleaseWorkerThread(const std::shared_ptr<TCacheValidation>& Validation)
{
  TWorker& w = Worker();
  // The tree's rebuild is halted before the count drops, so the worker no longer reads its nodes.
  if (Validation)
    Halt(*Validation);
  std::thread ending;
  {
    std::lock_guard<std::mutex> hold(w.Lock);
    if (--w.WorkerUsers > 0)
      return;
    w.Terminated = true;
    ending = std::move(w.Thread);
  }
  w.WorkSignal.notify_all();
  if (ending.joinable())
    ending.join();
}

void TWorkerThread::Queue(const std::shared_ptr<TCacheValidation>& Validation, PLazyNode Root,
                            unsigned VisibleCount, HWND Window)
{
  LT_ASSERT(Validation, "Tree must not be nil.");
  TWorker& w = Worker();
  {
    std::lock_guard<std::mutex> hold(w.Lock);
    Validation->Root = Root;
    Validation->VisibleCount = VisibleCount;
    Validation->Window = Window;
    // This snapshot is what Run later compares with Generation to decide whether the result is
    // still current.
    Validation->RequestGeneration = Validation->Generation.load();
    // Stop is cleared so that a tree halted earlier can be rebuilt again.
    Validation->Stop.store(false);
    if (Validation->Busy.load())
      return;  // already queued: it takes the newer request
    Validation->Busy.store(true);
    w.QueuedTrees.push_back(Validation);
  }
  w.WorkSignal.notify_one();
}

bool TWorkerThread::Halt(TCacheValidation& Validation)
{
  // Takes no lock when nothing is queued or running for this tree.
  if (!Validation.Busy.load())
    return false;
  TWorker& w = Worker();
  std::unique_lock<std::mutex> hold(w.Lock);
  Validation.Stop.store(true);
  bool was = false;
  for (auto it = w.QueuedTrees.begin(); it != w.QueuedTrees.end(); ++it)
    if (it->get() == &Validation) {
      w.QueuedTrees.erase(it);
      was = true;
      break;
    }
  if (w.ActiveTree == &Validation) {
    was = true;
    // Stop makes BuildPositionCache return early; the wait lasts until Run has cleared ActiveTree
    // under the lock.
    w.Done.wait(hold, [&] { return w.ActiveTree != &Validation; });
  }
  Validation.Busy.store(false);
  return was;
}

bool TWorkerThread::TakeResult(TCacheValidation& Validation, std::vector<TCacheEntry>& Entries)
{
  if (!Validation.Ready.load())
    return false;
  TWorker& w = Worker();
  std::lock_guard<std::mutex> hold(w.Lock);
  Validation.Ready.store(false);
  // Ready is already cleared, so a result older than the current generation is never handed over.
  if (Validation.ResultGeneration != Validation.Generation.load())
    return false;  // built before the latest change
  Entries = std::move(Validation.Result);
  Validation.Result.clear();
  return true;
}

bool TWorkerThread::Running()
{
  TWorker& w = Worker();
  std::lock_guard<std::mutex> hold(w.Lock);
  // Joinable means a thread was started and has not yet been joined.
  return w.Thread.joinable();
}
