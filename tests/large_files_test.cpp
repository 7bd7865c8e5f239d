// Files past 4 GiB, made sparse so that they take no room: offsets and lengths are 64-bit.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

constexpr off_t k4GiB = off_t{1} << 32;

class LargeFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // Holes read fastest from memory; /tmp serves where there is no /dev/shm.
    std::string base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string tmpl = base + "/duet-large-XXXXXX";
    ASSERT_NE(mkdtemp(&tmpl[0]), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    std::string rm = "rm -rf '" + dir_ + "'";
    ASSERT_EQ(system(rm.c_str()), 0);
  }

  // A sparse file of the given size, with the byte value at the offset (if one is given).
  void makeSparse(const char* name, off_t size, off_t at = -1, char value = 0) {
    int fd = open((dir_ + "/" + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, size), 0);
    if (at >= 0) {
      ASSERT_EQ(pwrite(fd, &value, 1, at), 1);
    }
    close(fd);
  }

  std::string run(const std::string& args, int& status) {
    std::string line = "cd '" + dir_ + "' && " DUET_BINARY " " + args;
    FILE* p = popen(line.c_str(), "r");
    std::string out;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    int raw = pclose(p);
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return out;
  }

  std::string dir_;
};

TEST_F(LargeFiles, BinaryOffsetPast4GiBTakesNineDigits) {
  makeSparse("big1.bin", k4GiB + 0x20);
  makeSparse("big2.bin", k4GiB + 0x20, k4GiB + 0x10, 1);
  int status;
  EXPECT_EQ(run("big1.bin big2.bin", status),
            "Binary comparison of BIG1.BIN and BIG2.BIN\n100000010: 00 01\n"
            "1 difference encountered.");
  EXPECT_EQ(status, 1);
}

TEST_F(LargeFiles, TextLengthRemarkComparesTheFullSizes) {
  makeSparse("big.txt", k4GiB + 1);  // 4 GiB + 1 byte: 1 byte if the size were cut to 32 bits
  makeSparse("one.txt", 1);          // one zero byte: its piece equals the big file's first
  int status;
  EXPECT_EQ(run("big.txt one.txt", status),
            "Text comparison of BIG.TXT and ONE.TXT\nBIG.TXT longer than ONE.TXT.\n"
            "No differences encountered.");
  EXPECT_EQ(status, 0);
}

}  // namespace
