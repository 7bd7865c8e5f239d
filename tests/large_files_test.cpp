// Files past 4 GiB, made sparse so that they take no room: offsets and lengths are 64-bit.
// Built for a 32-bit system, the test needs 64-bit offsets itself to make them.
#define _FILE_OFFSET_BITS 64

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

constexpr off_t k2GiB = off_t{1} << 31;
constexpr off_t k4GiB = off_t{1} << 32;
static_assert(sizeof(off_t) == 8, "the files are made with 64-bit offsets");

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

// A file of 2 GiB or more is what a 32-bit offset cannot measure: the existence test must find it
// all the same. Text mode stops at the small file's end, so nothing large is read.
TEST_F(LargeFiles, FilesOf2GiBAndMoreExist) {
  for (off_t size : {k2GiB, 3 * (k2GiB / 2), k4GiB - 1}) {
    makeSparse("big.txt", size);
    makeSparse("one.txt", 1);
    int status;
    EXPECT_EQ(run("big.txt one.txt", status),
              "Text comparison of BIG.TXT and ONE.TXT\nBIG.TXT longer than ONE.TXT.\n"
              "No differences encountered.")
        << size;
    EXPECT_EQ(status, 0) << size;
  }
}

// Binary mode by its switch on two files of 5 GiB: every byte is read, the offset past 4 GiB is
// shown whole.
TEST_F(LargeFiles, BinarySwitchOnFilesOf5GiB) {
  makeSparse("one.dat", 5 * (k4GiB / 4));
  makeSparse("two.dat", 5 * (k4GiB / 4), k4GiB + 0x10, 1);
  int status;
  EXPECT_EQ(run("/B one.dat two.dat", status),
            "Binary comparison of ONE.DAT and TWO.DAT\n100000010: 00 01\n"
            "1 difference encountered.");
  EXPECT_EQ(status, 1);
}

}  // namespace
