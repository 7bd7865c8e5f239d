/* The floor that DUET is measured against: the least work any comparer of two files must do.
 *
 *   floor FILE1 FILE2 [BYTES]
 *
 * Reads both files to their ends in 64 KiB chunks with read(2) and compares the chunks with
 * memcmp, without stopping at a difference. When BYTES is given it then writes that many bytes to
 * standard output in 64 KiB writes, so that a case where DUET writes much is matched by as much
 * output. Exits 0 when the files are equal, 1 when they differ, 2 on an error. */

#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

enum { chunk = 64 * 1024 };

static char one[chunk], two[chunk];

/* Fills buf as far as the file allows; a short count means the file has ended. */
static ssize_t fill(int fd, char *buf)
{
    ssize_t got = 0;
    while (got < chunk) {
        ssize_t n = read(fd, buf + got, chunk - got);
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        got += n;
    }
    return got;
}

int main(int argc, char **argv)
{
    if (argc < 3 || argc > 4)
        return 2;
    int fdOne = open(argv[1], O_RDONLY), fdTwo = open(argv[2], O_RDONLY);
    if (fdOne < 0 || fdTwo < 0)
        return 2;
    int differ = 0;
    for (;;) {
        ssize_t nOne = fill(fdOne, one), nTwo = fill(fdTwo, two);
        if (nOne < 0 || nTwo < 0)
            return 2;
        if (memcmp(one, two, nOne < nTwo ? nOne : nTwo) != 0 || nOne != nTwo)
            differ = 1;
        if (nOne < chunk && nTwo < chunk)
            break;
    }
    long long left = argc == 4 ? atoll(argv[3]) : 0;
    while (left > 0) {
        ssize_t n = write(1, one, left < chunk ? left : chunk);
        if (n <= 0)
            return 2;
        left -= n;
    }
    return differ;
}
