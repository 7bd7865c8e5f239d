// The program's side of DOS's interrupts: every INT 21h call, and the critical-error handler.
        .code16

// bool dosCallFailed(dos::Registers* r): INT 21h with AX, BX, CX and DX from *r, and DS from it
// where it is not 0, which gets them back as DOS leaves them; true when DOS sets the carry flag. DOS, and any resident program that
// hooks INT 21h, may change whatever it likes; the compiled code relies on ESI, EDI, EBP and
// EBX, on the upper half of ESP (it addresses the stack with all of it), on DS and ES being the
// data segment and on the direction flag being clear. All of that is put back here.
        .section .text.dosCallFailed, "ax"
        .globl dosCallFailed
dosCallFailed:
        pushl   %ebp
        pushl   %ebx
        pushl   %esi
        pushl   %edi
        movl    20(%esp), %esi          // r, above four registers and the return address
        pushl   %esi
        movw    (%esi), %ax
        movw    2(%esi), %bx
        movw    4(%esi), %cx
        movw    6(%esi), %dx
        movw    8(%esi), %di
        testw   %di, %di
        jz      1f
        movw    %di, %ds
1:      int     $0x21
        sbbl    %edi, %edi              // the carry, before anything changes the flags
        cld
        movzwl  %sp, %esp               // SP itself comes back: real-mode pushes and pops use it
        mov     %ss, %bp                // SS is the data segment, and the stack shows it survives
        mov     %bp, %ds
        mov     %bp, %es
        popl    %esi
        movw    %ax, (%esi)
        movw    %bx, 2(%esi)
        movw    %cx, 4(%esi)
        movw    %dx, 6(%esi)
        movl    %edi, %eax
        negl    %eax
        popl    %edi
        popl    %esi
        popl    %ebx
        popl    %ebp
        retl

// The INT 24h handler: a drive that is not ready, a read or write fault, fails the call that met
// it (AL = 3) instead of asking Abort, Retry, Fail. The call then returns an error, and DUET
// says "Can't open" or "Can't read" as for any other. Fail is there from DOS 3.0 on. DOS puts
// the previous handler back when the program ends, from the PSP.
        .section .text.criticalError, "ax"
        .globl criticalError
criticalError:
        mov     $3, %al
        iret

        .section .note.GNU-stack, "", @progbits
