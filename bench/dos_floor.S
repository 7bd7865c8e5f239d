// The floor that DUET.EXE is measured against on MS-DOS: the least work a comparer of two files
// must do there.
//
//   FLOOR FILE1 FILE2 [BYTES]
//
// A .COM program for a 386. It reads both files in step in 32 KiB INT 21h reads, each into a
// segment of its own, and compares each pair of chunks with `repe cmpsd` to the end, without
// stopping at a difference. When BYTES is given it then writes that many bytes to standard output
// in 32 KiB writes. Ends with errorlevel 0 when the files are equal, 1 when they differ, 2 when
// the command line or a call fails.
//
// Built with the DOS toolchain: gcc -m16 -c dos_floor.S && ld -m elf_i386 -Ttext=0x100
// --oformat=binary -o FLOOR.COM floor.o
        .code16
        .text
        .globl _start
_start:
        cld
        // The command tail at 80h: its words, zero-terminated in place, into words[].
        mov     $0x81, %si
        xor     %bx, %bx
skip:   lodsb
        cmp     $0x20, %al
        je      skip
        cmp     $9, %al
        je      skip
        cmp     $13, %al
        je      parsed
        lea     -1(%si), %dx
        mov     %dx, words(%bx)
        add     $2, %bx
inword: lodsb
        cmp     $0x20, %al
        je      endword
        cmp     $9, %al
        je      endword
        cmp     $13, %al
        jne     inword
        movb    $0, -1(%si)
        jmp     parsed
endword:
        movb    $0, -1(%si)
        cmp     $6, %bx
        jb      skip
parsed:
        cmp     $4, %bx
        jb      fail
        xor     %eax, %eax              // BYTES, decimal, into a 32-bit count
        cmp     $6, %bx
        jb      counted
        mov     words+4, %si
digit:  movzbl  (%si), %edx
        inc     %si
        sub     $0x30, %dl
        jb      counted
        cmp     $9, %dl
        ja      counted
        imul    $10, %eax
        add     %edx, %eax
        jmp     digit
counted:
        mov     %eax, towrite

        mov     words, %dx
        call    open
        mov     %ax, handle1
        mov     words+2, %dx
        call    open
        mov     %ax, handle2
        mov     %cs, %ax                // two 64 KiB segments above the program's own
        add     $0x1000, %ax
        mov     %ax, seg1
        add     $0x1000, %ax
        mov     %ax, seg2

chunk:  mov     %cs:handle1, %bx
        mov     %cs:seg1, %ds
        call    read
        mov     %ax, %cs:got1
        mov     %cs:handle2, %bx
        mov     %cs:seg2, %ds
        call    read
        mov     %ax, %cs:got2
        cmp     %cs:got1, %ax
        je      same
        movb    $1, %cs:status          // one file is longer
        jb      same
        mov     %cs:got1, %ax
same:   mov     %cs:seg1, %ds
        mov     %cs:seg2, %es
        xor     %si, %si
        xor     %di, %di
        mov     %ax, %cx
        shr     $2, %cx
compare:
        jcxz    compared
        repe cmpsl
        je      compared
        movb    $1, %cs:status
        jmp     compare
compared:
        cmpw    $0x8000, %cs:got1
        jne     output
        cmpw    $0x8000, %cs:got2
        je      chunk

output: mov     %cs:seg1, %ds           // whatever the first file left there
write:  mov     %cs:towrite, %ecx
        jecxz   done
        cmp     $0x8000, %ecx
        jbe     last
        mov     $0x8000, %ecx
last:   sub     %ecx, %cs:towrite
        mov     $1, %bx
        xor     %dx, %dx
        mov     $0x40, %ah
        int     $0x21
        jc      fail
        jmp     write
done:   mov     %cs:status, %al
        mov     $0x4C, %ah
        int     $0x21

// Opens the file named at DS:DX for reading; its handle in AX.
open:   mov     $0x3D00, %ax
        int     $0x21
        jc      fail
        ret

// Reads up to 32 KiB of the file BX into DS:0; the count in AX.
read:   mov     $0x8000, %cx
        xor     %dx, %dx
        mov     $0x3F, %ah
        int     $0x21
        jc      fail
        ret

fail:   mov     $0x4C02, %ax
        int     $0x21

status: .byte   0
        .balign 4
towrite: .long  0
handle1: .word  0
handle2: .word  0
seg1:   .word   0
seg2:   .word   0
got1:   .word   0
got2:   .word   0
words:  .word   0, 0, 0

        .section .note.GNU-stack, "", @progbits
