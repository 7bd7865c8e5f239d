// FAULT.COM: runs a DOS program with one of its reads failed as DOS fails a read that meets a
// disk fault, and with as little memory as the test asks for. The tests of DUET.EXE's read
// errors run it in DOSBox (tests/dos/dos_end_to_end_test.cpp).
//
//   FAULT HANDLE READ[+] PARAGRAPHS PROGRAM [ARGUMENTS]
//
// The READth read (INT 21h function 3Fh) of HANDLE, counted from 1, fails; with "+", every later
// read of the handle fails too; READ 0 fails none. A failed read is failed as DOS fails it: the
// critical-error handler (INT 24h) is called for a read fault in the data of drive C:, with Fail,
// Retry and Ignore allowed; when it answers Retry, the read is done; for any other answer, the
// call returns with the carry set and AX = 53h (failed through INT 24h). The read is not done.
//
// PARAGRAPHS, when not 0, is the memory left free for PROGRAM: a block is taken before it runs so
// that DOS, after its copy of the environment, has just that many paragraphs for the program's
// own block (its PSP included). 0 leaves it all the memory there is. FAULT ends with PROGRAM's
// errorlevel; when it cannot run it (no memory, no file, a wrong command line), with 254.
//
// A .COM program for a 386, built like the benchmark's floor: gcc -m16 -march=i386 -c fault.S &&
// ld -m elf_i386 -Ttext=0x100 --oformat=binary -o FAULT.COM fault.o
        .code16
        .text
        .globl _start
_start:
        cld
        mov     $stackTop, %sp
        // The program's own block shrinks to its code, data and stack.
        mov     $(programEnd - _start + 0x100 + 15), %bx
        shr     $4, %bx
        mov     $0x4A, %ah              // ES holds the PSP
        int     $0x21
        jc      cannot

        mov     $0x81, %si
        call    number
        jc      cannot
        mov     %ax, handle
        call    number
        jc      cannot
        mov     %ax, countdown
        mov     %bl, sticky
        call    number
        jc      cannot
        mov     %ax, leave

        // PROGRAM: the next word, ended with a zero in place; the rest is its command tail.
        call    blanks
        cmp     $0x0D, %al
        je      cannot
        mov     %si, program
1:      lodsb
        cmp     $0x20, %al
        je      2f
        cmp     $0x09, %al
        je      2f
        cmp     $0x0D, %al
        jne     1b
2:      movb    $0, -1(%si)
        mov     $childTail + 1, %di
        cmp     $0x0D, %al
        je      4f
        movb    $0x20, (%di)
        inc     %di
3:      lodsb
        cmp     $0x0D, %al
        je      4f
        stosb
        jmp     3b
4:      movb    $0x0D, (%di)
        mov     %di, %ax
        sub     $childTail + 1, %ax
        mov     %al, childTail

        // The memory: DOSBox makes the child's environment a copy of this program's (its
        // strings and the zero that ends them) and 83 bytes kept free for the count word, the
        // program's name and more, in whole paragraphs; and a paragraph for the header of each
        // block, the environment's and the program's.
        mov     leave, %dx
        test    %dx, %dx
        jz      filled
        push    %ds
        mov     0x2C, %ds               // the environment
        xor     %si, %si
5:      lodsb
        or      (%si), %al
        jnz     5b
        inc     %si                     // past the second zero
        pop     %ds
        lea     83 + 15(%si), %ax
        shr     $4, %ax
        add     %ax, %dx
        add     $2, %dx                 // the headers of the environment's and the program's blocks
        mov     $0xFFFF, %bx            // the most DOS can give, in BX
        mov     $0x48, %ah
        int     $0x21
        sub     %dx, %bx
        jbe     cannot
        mov     $0x48, %ah              // taken until FAULT ends
        int     $0x21
        jc      cannot
filled:

        mov     $0x3521, %ax
        int     $0x21
        mov     %bx, old21
        mov     %es, old21 + 2
        push    %cs
        pop     %es
        mov     $hook, %dx
        mov     $0x2521, %ax
        int     $0x21

        mov     %cs, execTailSegment
        mov     %cs, execFcb1Segment
        mov     %cs, execFcb2Segment
        mov     %sp, savedSp
        mov     program, %dx
        mov     $execBlock, %bx
        mov     $0x4B00, %ax
        int     $0x21
        cli                             // DOS 2 left SS:SP as the child had them
        mov     %cs, %bx
        mov     %bx, %ss
        mov     %cs:savedSp, %sp
        sti
        mov     %bx, %ds
        mov     %bx, %es
        pushf
        push    %ds
        lds     old21, %dx
        mov     $0x2521, %ax
        int     $0x21
        pop     %ds
        popf
        jc      cannot
        mov     $0x4D, %ah              // the child's errorlevel, in AL
        int     $0x21
        mov     $0x4C, %ah
        int     $0x21

cannot: mov     $message, %dx
        mov     $0x09, %ah
        int     $0x21
        mov     $0x4CFE, %ax
        int     $0x21

// Blanks and tabs at DS:SI passed over; the next character in AL, SI at it.
blanks: lodsb
        cmp     $0x20, %al
        je      blanks
        cmp     $0x09, %al
        je      blanks
        dec     %si
        ret

// A decimal number at DS:SI, after blanks, into AX; BL = 1 when a "+" follows it. Carry set when
// there is no digit or the number does not end at a blank.
number: call    blanks
        xor     %ax, %ax
        xor     %bx, %bx
        mov     %si, %cx
1:      movzbw  (%si), %dx
        sub     $0x30, %dl
        jb      2f
        cmp     $9, %dl
        ja      2f
        imul    $10, %ax
        add     %dx, %ax
        inc     %si
        jmp     1b
2:      cmp     %cx, %si
        je      3f
        cmpb    $0x2B, (%si)            // "+"
        jne     4f
        mov     $1, %bl
        inc     %si
4:      cmpb    $0x20, (%si)
        je      5f
        cmpb    $0x09, (%si)
        je      5f
3:      stc
        ret
5:      clc
        ret

// The program's INT 21h: reads of the handle counted, the one asked for failed.
hook:   cmp     $0x3F, %ah
        jne     chain
        cmp     %cs:handle, %bx
        jne     chain
        cmpw    $0, %cs:countdown
        je      1f
        decw    %cs:countdown
        jnz     chain
        movb    $1, %cs:failed
        jmp     fault
1:      testb   $1, %cs:failed          // past the failed read: with "+", the later ones fail
        jz      chain
        testb   $1, %cs:sticky
        jz      chain
fault:
        push    %ax
        push    %bp
        push    %si
        push    %di
        push    %cs
        pop     %bp
        mov     $deviceHeader, %si
        mov     $0x000A, %di            // read fault
        mov     $0x3E02, %ax            // a read, in the data area, Fail Retry Ignore; drive C:
        int     $0x24
        pop     %di
        pop     %si
        pop     %bp
        cmp     $1, %al                 // Retry: the read is done after all
        pop     %ax
        je      chain
        mov     $0x53, %ax
        push    %bp
        mov     %sp, %bp
        orb     $1, 6(%bp)              // the carry in the flags that IRET takes back
        pop     %bp
        iret
chain:  ljmp    *%cs:old21

message:
        .ascii  "FAULT: cannot run the program\r\n$"
        .balign 2
handle: .word   0
countdown:
        .word   0
sticky: .byte   0
failed: .byte   0
        .balign 2
leave:  .word   0
program:
        .word   0
old21:  .long   0
savedSp:
        .word   0
execBlock:
        .word   0                       // the environment: a copy of this program's
        .word   childTail
execTailSegment:
        .word   0
        .word   0x5C
execFcb1Segment:
        .word   0
        .word   0x6C
execFcb2Segment:
        .word   0
deviceHeader:
        .long   -1                      // a block device's header, as INT 24h is handed one
        .word   0x0000
childTail:
        .fill   128, 1, 0
        .balign 16
        .fill   256, 1, 0
stackTop:
programEnd:

        .section .note.GNU-stack, "", @progbits
