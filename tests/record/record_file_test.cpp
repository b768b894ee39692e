// Appending to the record file and reading it back: the header, whole lines
// from two and eight processes at once, a damaged last line, links, and the
// places where no line can be written.

#include "services/record/record_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <thread>

#include "platform/lock_wait.h"
#include "services/record/record_reader.h"
#include "tests/support/temporary_directory.h"

namespace {

using record::Direction;
using record::GameLine;
using test_support::file_text;

std::string line_of_game(int64_t steps) {
  GameLine game;
  game.time = {2026, 12, 22, 18, 7, 5};
  game.chosen = Direction::down;
  game.end = -200;
  game.won = true;
  game.steps = steps;
  game.walk_milliseconds = 1234;
  game.pace = 10000;
  return record::format_line(game);
}

void write_file(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// After one whole game and one damaged line, a game of `steps` steps is
// appended and read back whole, as the second game.
void expect_next_game_whole(const std::string& path, int64_t steps) {
  ASSERT_EQ(record::append_line(path, line_of_game(steps)), "");
  const record::RecordRead read = record::read_record(path);
  ASSERT_EQ(read.games.size(), 2u);
  EXPECT_EQ(read.games[1].steps, steps);
  EXPECT_EQ(read.damaged_lines, 1);
}

// A child process that opens `path`, locks it (flock, as another game's
// append does), runs `while_locked` and holds the lock until `release` is
// closed or written to; the parent goes on once `while_locked` is done.
class LockHolder {
 public:
  LockHolder(const std::string& path, const std::function<void(int fd)>& while_locked) {
    int locked[2];
    if (pipe(locked) != 0 || pipe(release_) != 0) throw std::runtime_error("no pipe");
    pid_ = fork();
    if (pid_ == 0) {
      close(locked[0]);
      close(release_[1]);
      const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT, 0600);
      if (fd < 0 || flock(fd, LOCK_EX) != 0) _exit(2);
      while_locked(fd);
      close(locked[1]);  // the parent's read ends
      char byte = 0;
      (void)!read(release_[0], &byte, 1);
      _exit(0);
    }
    close(locked[1]);
    close(release_[0]);
    char byte = 0;
    (void)!read(locked[0], &byte, 1);
    close(locked[0]);
  }
  ~LockHolder() { release(); }
  void release() {
    if (pid_ <= 0) return;
    close(release_[1]);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int release_[2] = {-1, -1};
};

// Runs `body` in a child process; its exit code.
int in_child(const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class RecordFile : public ::testing::Test {
 protected:
  test_support::TemporaryDirectory temporary_{"record_test"};
  std::string directory_ = temporary_.path();
  std::string path_ = directory_ + "/record.csv";
};

TEST_F(RecordFile, ANewFileStartsWithTheHeaderAndIsTheOwnersOnly) {
  ASSERT_EQ(record::append_line(path_, line_of_game(200)), "");
  ASSERT_EQ(record::append_line(path_, line_of_game(202)), "");
  EXPECT_EQ(file_text(path_),
            std::string(record::header_line) + "\n" + line_of_game(200) + line_of_game(202));
  struct stat status {};
  ASSERT_EQ(stat(path_.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);

  const record::RecordRead read = record::read_record(path_);
  EXPECT_EQ(read.status, record::ReadStatus::read);
  ASSERT_EQ(read.games.size(), 2u);
  EXPECT_EQ(read.games[0].steps, 200);
  EXPECT_EQ(read.games[1].steps, 202);
  EXPECT_EQ(read.damaged_lines, 0);
}

TEST_F(RecordFile, AppendsNeverRewriteWhatIsThere) {
  const std::string before = "my own notes\n" + line_of_game(400);
  write_file(path_, before);
  ASSERT_EQ(record::append_line(path_, line_of_game(600)), "");
  EXPECT_EQ(file_text(path_), before + line_of_game(600));
}

TEST_F(RecordFile, ADamagedLastLineStaysApartFromTheNextGame) {
  // A game cut short while it was written: no line end.
  const std::string whole = std::string(record::header_line) + "\n" + line_of_game(200);
  write_file(path_, whole + line_of_game(202).substr(0, 20));
  const record::RecordRead damaged = record::read_record(path_);
  EXPECT_EQ(damaged.games.size(), 1u);
  EXPECT_EQ(damaged.damaged_lines, 1);

  expect_next_game_whole(path_, 204);
}

// A reader that comes while an append is half done waits for it and sees
// its line whole, never a damaged one.
TEST_F(RecordFile, AReaderNeverSeesAHalfWrittenLine) {
  write_file(path_, std::string(record::header_line) + "\n" + line_of_game(200));
  const std::string second = line_of_game(202);
  std::thread finisher;
  {
    LockHolder writer(path_, [&](int fd) { (void)!write(fd, second.data(), 20); });
    finisher = std::thread([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      const int fd = open(path_.c_str(), O_WRONLY | O_APPEND);
      (void)!write(fd, second.data() + 20, second.size() - 20);
      close(fd);
      writer.release();
    });
    const record::RecordRead read = record::read_record(path_);
    EXPECT_EQ(read.damaged_lines, 0);
    ASSERT_EQ(read.games.size(), 2u);
    EXPECT_EQ(read.games[1].steps, 202);
    finisher.join();
  }
}

// A lock that another program holds on and on: the append gives up after
// its bound and says why, and a reader takes the whole lines, leaving out
// the last one that its writer may still be writing.
TEST_F(RecordFile, ALockHeldOnAndOnCostsTheLineNotTheGame) {
  write_file(path_, std::string(record::header_line) + "\n" + line_of_game(200));
  const std::string unfinished = line_of_game(202).substr(0, 20);
  LockHolder holder(path_, [&](int fd) { (void)!write(fd, unfinished.data(), unfinished.size()); });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(record::append_line(path_, line_of_game(204)),
            "another program has held it locked for more than 3 seconds");
  EXPECT_GE(std::chrono::steady_clock::now() - start, platform::lock_limit);
  const record::RecordRead read = record::read_record(path_);
  EXPECT_EQ(read.games.size(), 1u);
  EXPECT_EQ(read.damaged_lines, 0);
  holder.release();
  EXPECT_EQ(record::read_record(path_).damaged_lines, 1);  // no writer holds it any more
}

TEST_F(RecordFile, TwoProcessesAtOnceNeverMixTheirLines) {
  constexpr int lines_each = 400;
  pid_t writers[2];
  for (int w = 0; w < 2; ++w) {
    writers[w] = fork();
    ASSERT_GE(writers[w], 0);
    if (writers[w] == 0) {
      // Each process has its own steps, so that the lines can be told apart.
      for (int i = 0; i < lines_each; ++i)
        if (!record::append_line(path_, line_of_game(200 + 2 * (w * lines_each + i))).empty())
          _exit(1);
      _exit(0);
    }
  }
  for (pid_t writer : writers) {
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const record::RecordRead read = record::read_record(path_);
  EXPECT_EQ(read.damaged_lines, 0);
  ASSERT_EQ(read.games.size(), 2u * lines_each);
  std::vector<bool> seen(2 * lines_each, false);
  for (const GameLine& game : read.games) seen.at(static_cast<size_t>(game.steps - 200) / 2) = true;
  EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 2 * lines_each);
}

TEST_F(RecordFile, PlacesThatTakeNoLine) {
  std::filesystem::create_directory(path_);  // a directory in the way
  EXPECT_NE(record::append_line(path_, line_of_game(200)).find("Is a directory"),
            std::string::npos);
  EXPECT_NE(record::append_line(directory_ + "/missing/record.csv", line_of_game(200)), "");
  // What is not a regular file would swallow the line: a device, and a pipe
  // that nobody reads (never waited on).
  EXPECT_EQ(record::append_line("/dev/full", line_of_game(200)), "not a regular file");
  ASSERT_EQ(mkfifo((path_ + ".pipe").c_str(), 0600), 0);
  EXPECT_EQ(record::append_line(path_ + ".pipe", line_of_game(200)), "not a regular file");
}

TEST_F(RecordFile, ALinkIsFollowedOnlyWhereTheUserNamedIt) {
  const std::string target = directory_ + "/elsewhere.csv";
  const std::string before = "someone else's file\n";
  write_file(target, before);
  std::filesystem::create_symlink(target, path_);
  EXPECT_EQ(record::append_line(path_, line_of_game(200), record::Links::refused),
            "it is a symbolic link");
  EXPECT_EQ(file_text(target), before);
  ASSERT_EQ(record::append_line(path_, line_of_game(200), record::Links::followed), "");
  EXPECT_EQ(file_text(target), before + line_of_game(200));

  // A link to nothing makes no file either.
  const std::string dangling = directory_ + "/dangling.csv";
  std::filesystem::create_symlink(directory_ + "/made.csv", dangling);
  EXPECT_EQ(record::append_line(dangling, line_of_game(200), record::Links::refused),
            "it is a symbolic link");
  EXPECT_FALSE(std::filesystem::exists(directory_ + "/made.csv"));
}

// `writers` processes, released at once, each appending `lines_each` lines to
// `path`; whether every one of them succeeded.
bool append_at_once(const std::string& path, int writers, int lines_each) {
  int release[2];
  if (pipe(release) != 0) return false;
  std::vector<pid_t> children;
  for (int w = 0; w < writers; ++w) {
    const pid_t child = fork();
    if (child < 0) break;
    if (child == 0) {
      close(release[1]);
      char byte = 0;
      if (read(release[0], &byte, 1) != 0) _exit(2);  // the end of the pipe releases them
      for (int i = 0; i < lines_each; ++i)
        if (!record::append_line(path, line_of_game(200 + 2 * (w * lines_each + i))).empty())
          _exit(1);
      _exit(0);
    }
    children.push_back(child);
  }
  close(release[0]);
  close(release[1]);
  bool all = children.size() == static_cast<size_t>(writers);
  for (pid_t child : children) {
    int status = 0;
    all =
        waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0 && all;
  }
  return all;
}

TEST_F(RecordFile, EightProcessesAtOnceLeaveOneHeaderAndNoBlankLine) {
  constexpr int writers = 8, lines_each = 300;
  ASSERT_TRUE(append_at_once(path_, writers, lines_each));
  const std::string text = file_text(path_);
  EXPECT_TRUE(text.starts_with(std::string(record::header_line) + "\n"));
  EXPECT_EQ(text.find("\n\n"), std::string::npos);
  const record::RecordRead read = record::read_record(path_);
  EXPECT_EQ(read.damaged_lines, 0);
  EXPECT_EQ(read.games.size(), static_cast<size_t>(writers * lines_each));

  // Fresh files, each begun by eight games at once.
  int repeated_headers = 0;
  for (int file = 0; file < 40; ++file) {
    const std::string fresh = directory_ + "/fresh" + std::to_string(file) + ".csv";
    ASSERT_TRUE(append_at_once(fresh, writers, 1));
    const std::string lines = file_text(fresh);
    size_t headers = 0;
    for (size_t at = lines.find(record::header_line); at != std::string::npos;
         at = lines.find(record::header_line, at + 1))
      ++headers;
    repeated_headers += headers != 1;
    EXPECT_EQ(record::read_record(fresh).games.size(), static_cast<size_t>(writers));
  }
  EXPECT_EQ(repeated_headers, 0);
}

TEST_F(RecordFile, AReadOnlyDirectoryTakesNoLine) {
  const std::string file = path_;
  const std::string directory = directory_;
  // Its owner may not write there; the superuser needs a read-only file
  // system, mounted where only the child sees it.
  EXPECT_EQ(in_child([&] {
              if (geteuid() == 0) {
                if (unshare(CLONE_NEWNS) != 0 ||
                    mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                    mount("tmpfs", directory.c_str(), "tmpfs", MS_RDONLY, "size=16k") != 0)
                  return 2;
              } else if (chmod(directory.c_str(), 0500) != 0) {
                return 2;
              }
              const std::string error = record::append_line(file, line_of_game(200));
              const bool refused = error.find("Read-only file system") != std::string::npos ||
                                   error.find("Permission denied") != std::string::npos;
              return refused && access(file.c_str(), F_OK) != 0 ? 0 : 1;
            }),
            0);
}

TEST_F(RecordFile, AFullDiskLeavesAPartLineThatTheNextGameStepsOver) {
  write_file(path_, std::string(record::header_line) + "\n" + line_of_game(200));
  const auto size = static_cast<rlim_t>(std::filesystem::file_size(path_));
  // The file may grow by 10 bytes: the next line is cut short, and the
  // process is not ended by the limit.
  EXPECT_EQ(in_child([&] {
              const rlimit limit{size + 10, size + 10};
              if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
              const std::string error = record::append_line(path_, line_of_game(202));
              if (error.find("only part") == std::string::npos) return 1;
              const std::string after = record::append_line(path_, line_of_game(204));
              return after.find("File too large") != std::string::npos ? 0 : 3;
            }),
            0);
  EXPECT_EQ(std::filesystem::file_size(path_), size + 10);

  expect_next_game_whole(path_, 206);
}

TEST_F(RecordFile, ReadingWhatIsNotARecord) {
  EXPECT_EQ(record::read_record(path_).status, record::ReadStatus::missing);
  EXPECT_EQ(record::read_record(directory_).status, record::ReadStatus::unreadable);
  EXPECT_EQ(record::read_record("/dev/zero").status, record::ReadStatus::unreadable);
  ASSERT_EQ(mkfifo(path_.c_str(), 0600), 0);  // a pipe nobody writes: no wait
  EXPECT_EQ(record::read_record(path_).status, record::ReadStatus::unreadable);
}

TEST_F(RecordFile, LongAndBinaryLinesAreDamagedLines) {
  write_file(path_, std::string(100000, 'x') + "\n" + line_of_game(200) +
                        std::string("\0\0\xff\n", 4) + "\n\n" + line_of_game(202));
  const record::RecordRead read = record::read_record(path_);
  EXPECT_EQ(read.games.size(), 2u);
  EXPECT_EQ(read.damaged_lines, 2);
}

}  // namespace
