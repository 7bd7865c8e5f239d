// The entry point of DUET.EXE. The loader has set CS:IP and SS:SP from the MZ header, with SS
// the data segment; DS and ES still hold the PSP. The compiled code is 32-bit code that runs in
// 16-bit segments: it addresses memory with the whole of ESP and of every pointer, and expects
// DS = ES = SS and the direction flag clear.
        .code16
        .section .text.entry, "ax"
        .globl _start
_start:
        // An 8086 keeps flags bits 12-15 set, a 286 in real mode keeps them clear; only a 386
        // or later lets a program change them. Anything older cannot run 32-bit code.
        pushf                           // kept, to be restored after the test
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

        // Disk errors fail the call that met them; the user is never asked what to do.
        push    %ds
        push    %cs
        pop     %ds
        mov     $criticalError, %dx
        mov     $0x2524, %ax
        int     $0x21
        pop     %ds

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

        movzwl  %bx, %eax
        pushl   %eax
        calll   dosStart                // runs main and ends the program through DOS
1:      hlt
        jmp     1b

not386:
        push    %cs
        pop     %ds
        mov     $needs386, %dx
        mov     $0x09, %ah
        int     $0x21
        mov     $0x4C01, %ax
        int     $0x21
needs386:
        .ascii  "This program needs a 386 or later.\r\n$"

        .section .note.GNU-stack, "", @progbits
