// The entry point of DUET.EXE. The loader has set CS:IP and SS:SP from the MZ header, with SS
// the data segment; DS and ES still hold the PSP. The compiled code is 32-bit code that runs in
// 16-bit segments: it addresses memory with the whole of ESP and of every pointer, and expects
// DS = ES = SS and the direction flag clear.
//
// Everything up to is386 runs on any PC, so it is 8086 code: an 8086 takes 0F for POP CS, and a
// 286 faults on what it lacks, so one 386 instruction there would crash the machine that the
// check is meant to turn away (tests/dos/start_is_8086.py checks the encoding).
#undef i386                             // the preprocessor's, not the processor's name
        .code16
        .arch i8086
        .section .text.entry, "ax"
        .globl _start
_start:
        // An 8086 keeps flags bits 12-15 set, a 286 in real mode keeps them clear; only a 386
        // or later lets a program change them. Anything older cannot run 32-bit code.
        pushf                           // kept, to be restored after the test on every path
        pushf
        pop     %ax
        and     $0x0FFF, %ax
        push    %ax
        popf
        pushf
        pop     %ax
        and     $0xF000, %ax
        cmp     $0xF000, %ax
        je      not386
        mov     $0xF000, %ax
        push    %ax
        popf
        pushf
        pop     %ax
        test    $0xF000, %ax
        jz      not386
        popf
        jmp     is386

        // A 286 has cleared IF with bits 12-15, and the 8086 and 286 have left the saved FLAGS on
        // the stack: they are put back before DOS is called, as on a 386.
not386:
        popf
        mov     $needs386, %dx
// Says the $-ended text at CS:DX and ends the program with errorlevel 1. ES holds the PSP: DOS 1
// has no function 4Ch and returns from it, and the program then ends through the INT 20h that
// DOS puts at the PSP's start.
refuse:
        push    %cs
        pop     %ds
        mov     $0x09, %ah
        int     $0x21
        mov     $0x4C01, %ax
        int     $0x21
        xor     %ax, %ax
        push    %es
        push    %ax
        lret

is386:
        .arch i386
        // The INT 24h handler below answers Fail, which DOS has from 3.0 on; DOS 1 and 2 say
        // 0 and 2 here. AL = 0 asks DOS 5 and later for the version it reports, not its own.
        mov     $0x3000, %ax
        int     $0x21
        cmp     $3, %al
        jae     dos3
        mov     $needsDos3, %dx
        jmp     refuse
dos3:

        // Disk errors fail the call that met them; the user is never asked what to do.
        push    %ds
        push    %cs
        pop     %ds
        mov     $criticalError, %dx
        mov     $0x2524, %ax
        int     $0x21
        pop     %ds

        // The program needs only what the header asks for, but reads faster with larger file
        // buffers: where DOS has the memory free, the block grows until the data segment takes
        // its whole 64 KiB, or as far as DOS lets it, and the stack moves to the new top.
        mov     %ds, %dx                // the PSP: the block begins there
        mov     %ss, %bx
        add     $0x1000, %bx            // just past a whole data segment
        sub     %dx, %bx                // paragraphs from the PSP on
        mov     $0x4A, %ah              // ES holds the PSP: resize its block
        int     $0x21
        jnc     grown
        mov     $0x4A, %ah              // BX: the most DOS can give
        int     $0x21
        jc      sized
grown:  add     %dx, %bx                // the block's end, as a paragraph
        mov     %ss, %ax
        sub     %ax, %bx                // its end in the data segment, in paragraphs
        mov     $0xFFF0, %ax
        cmp     $0x1000, %bx
        jae     top
        shl     $4, %bx
        mov     %bx, %ax
top:    cmp     %sp, %ax
        jbe     sized
        mov     %ax, %sp                // nothing is on the stack yet
sized:
        mov     %ds, %bx                // the PSP, for the command tail
        mov     %ss, %ax
        mov     %ax, %ds
        mov     %ax, %es
        movzwl  %sp, %esp               // the upper half of ESP must be zero
        xor     %ebp, %ebp
        cld

        // Static storage without an initial value starts as zero bytes.
        mov     $__bss_start, %di
        mov     $__bss_end, %cx
        sub     %di, %cx
        xor     %al, %al
        rep stosb
        // The file buffers end where the stack begins.
        mov     %esp, %eax
        sub     $__stack_size, %eax
        mov     %eax, __buffers_end

        movzwl  %bx, %eax
        pushl   %eax
        calll   dosStart                // runs main and ends the program through DOS
1:      hlt
        jmp     1b

needs386:
        .ascii  "This program needs a 386 or later.\r\n$"
needsDos3:
        .ascii  "This program needs DOS 3.0 or later.\r\n$"

        .section .bss.buffers_end, "aw", @nobits
        .globl  __buffers_end
        .balign 4
__buffers_end:
        .long   0

        // Bytes in the file that fill its last page (src/dos/duet.ld): none of its own.
        .section .page_fill, "a", @progbits

        .section .note.GNU-stack, "", @progbits
