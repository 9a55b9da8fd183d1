// A named pipe or a device where a file of data is expected is refused at
// once by every way the layer opens files, with the system's words, and is
// left as it was.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "TempFolder.h"
#include "platform/base/Exception.h"
#include "platform/base/FileStream.h"
#include "platform/base/LastError.h"
#include "platform/base/ModuleLoader.h"
#include "platform/base/WholeFile.h"

namespace {

// Should an opening block in the pipe after all, this opens its other end
// after a while, so that the test fails instead of hanging.
class TPipeWatchdog {
public:
  explicit TPipeWatchdog(std::string Pipe)
      : FThread([this, pipe = std::move(Pipe)] {
          for (int i = 0; i < 50 && !FDone; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
          if (FDone)
            return;
          FFired = true;
          // Both ends at once: frees a reader and a writer waiting in open().
          int fd = ::open(pipe.c_str(), O_RDWR | O_NONBLOCK);
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
          if (fd >= 0)
            ::close(fd);
        })
  {
  }
  ~TPipeWatchdog()
  {
    FDone = true;
    FThread.join();
  }
  bool Fired() const { return FFired; }

private:
  std::atomic<bool> FDone{false}, FFired{false};
  std::thread FThread;
};

}  // namespace

TEST(RegularFile, APipeIsRefusedAtOnceByEveryOpening)
{
  TTempFolder folder;
  const std::string pipe = folder / "tuyau";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string denied = SysErrorMessage(ERROR_ACCESS_DENIED);
  struct TCase {
    const char* Name;
    std::function<void()> Open;
    std::string Words;  // the failure's first line, less its full stop
  };
  const TCase cases[] = {
      {"whole file read", [&] { ReadWholeFile(pipe); }, "Impossible d'ouvrir le fichier " + pipe},
      {"whole file write", [&] { WriteWholeFile(pipe, "contenu"); }, "Impossible de créer le fichier " + pipe},
      {"stream read", [&] { TFileStream(pipe, fmOpenRead | fmShareDenyWrite); },
       "Impossible d'ouvrir le fichier " + pipe},
      {"stream write", [&] { TFileStream(pipe, fmOpenWrite); }, "Impossible d'ouvrir le fichier " + pipe},
      {"stream read and write", [&] { TFileStream(pipe, fmOpenReadWrite); }, "Impossible d'ouvrir le fichier " + pipe},
      {"stream create", [&] { TFileStream(pipe, fmCreate); }, "Impossible de créer le fichier " + pipe},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TPipeWatchdog watchdog(pipe);
    try {
      c.Open();
      ADD_FAILURE() << "opened";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.Words + ".\n" + denied);
    }
    EXPECT_FALSE(watchdog.Fired()) << "the opening waited for the pipe's other end";
    struct stat info {};
    ASSERT_EQ(::stat(pipe.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "the pipe was replaced";
  }

  // A pipe named as a module is no module.
  const std::string module = folder / "tuyau.net";
  ASSERT_EQ(::mkfifo(module.c_str(), 0600), 0);
  TPipeWatchdog watchdog(module);
  EXPECT_EQ(LoadLibrary(module.c_str()), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_BAD_EXE_FORMAT);
  EXPECT_FALSE(watchdog.Fired());
}

TEST(RegularFile, ADeviceIsNoFileOfData)
{
  EXPECT_THROW(ReadWholeFile("/dev/zero"), EFOpenError);
  EXPECT_THROW(TFileStream("/dev/zero", fmOpenRead), EFOpenError);
  // A plain file still opens for every use.
  TTempFolder folder;
  const std::string file = folder.Write("a.txt", "abc");
  EXPECT_EQ(ReadWholeFile(file), "abc");
  TFileStream stream(file, fmOpenReadWrite);
  EXPECT_EQ(stream.Size(), 3);
  char byte = 0;
  EXPECT_EQ(stream.Read(&byte, 1), 1);
  EXPECT_EQ(byte, 'a');
}
