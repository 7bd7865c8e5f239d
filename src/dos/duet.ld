/* An MS-DOS .EXE of the small model: one code segment and one segment for data and stack, each
   at most 64 KiB, both addressed from offset 0 by their own segment register (CS; DS = SS = ES).
   The 32-byte MZ header carries no relocations: the start-up finds the data segment in SS, which
   the loader sets from the header. Sections are laid out by load address for objcopy -O binary. */
OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(_start)

HEADER_SIZE = 32;
PSP_SIZE = 256;
/* What DOS must find free to load the program: the image, the minimum allocation beyond it and
   the PSP, however a loader reads the header (tests/dos/exe_header.py). The program takes
   exactly that: the header asks for no more. */
LOAD_SIZE = 48K;
/* The stack: the deepest path of calls that stack_depth.py measured from the compiler's call
   graphs (STACK_DEPTH, in stack_depth.ld), and a margin for what runs on the program's stack
   unmeasured: the assembly run-time, DOS's own pushes before it takes its stack, and hardware
   interrupts and resident programs, which in real mode push onto whatever stack is current. */
INCLUDE stack_depth.ld
STACK_MARGIN = 1K;
STACK_SIZE = 4608;
/* Between the static storage and the stack lie the file buffers: what the load size leaves. */

SECTIONS
{
  .header 0 : AT(0)
  {
    SHORT(0x5A4D)                                   /* "MZ" */
    SHORT(0)                                        /* the last 512-byte page is whole */
    SHORT(__exe_size / 512)                         /* pages in the file */
    SHORT(0)                                        /* relocations */
    SHORT(HEADER_SIZE / 16)                         /* header size in paragraphs */
    SHORT((STACK_TOP - __image_data) / 16)          /* paragraphs needed beyond the image */
    SHORT((STACK_TOP - __image_data) / 16)          /* and no more: the program is done with
                                                       them, and DOS keeps the rest free */
    SHORT(__data_paragraph)                         /* SS, relative to the image */
    SHORT(STACK_TOP)                                /* SP */
    SHORT(0)                                        /* checksum, not used */
    SHORT(_start)                                   /* IP */
    SHORT(0)                                        /* CS, relative to the image */
    SHORT(0x1C)                                     /* relocation table: none there */
    SHORT(0)                                        /* overlay number */
    . = HEADER_SIZE;
  }

  /* The code segment: offset 0 is the entry, so no function sits at the null address. */
  .text 0 : AT(HEADER_SIZE)
  {
    KEEP(*(.text.entry))
    *(.text .text.*)
    . = ALIGN(16);
  }
  __data_paragraph = SIZEOF(.text) / 16;
  /* The end of the data segment, where SP starts. Image, allocation and PSP come to LOAD_SIZE. */
  STACK_TOP = MIN(LOAD_SIZE - PSP_SIZE - SIZEOF(.text), 0xFFF0);

  /* The data segment. Its first paragraph is kept empty, so that no object has the address 0
     and a null pointer never equals a real one. */
  .data 0 : AT(HEADER_SIZE + SIZEOF(.text))
  {
    LONG(0) LONG(0) LONG(0) LONG(0)
    *(.rodata .rodata.*)
    . = ALIGN(4);
    __init_array_start = .;
    KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*)))
    KEEP(*(.init_array))
    __init_array_end = .;
    *(.data .data.*)
    . = ALIGN(16);
  }
  /* The file ends on a whole 512-byte page: a loader that takes the image from the page count
     alone, as DOSBox does, and one that takes the last page's bytes from the header then load
     the same image and need the same memory. The zero bytes that fill the page load over the
     start of the static storage, which the start-up clears anyway. */
  __data_in_file = HEADER_SIZE + SIZEOF(.text) + SIZEOF(.data);
  __page_fill = (512 - __data_in_file % 512) % 512;
  .page_fill SIZEOF(.data) : AT(__data_in_file)
  {
    KEEP(*(.page_fill))                             /* empty: makes the fill bytes of the file */
    . = __page_fill;
  }
  __exe_size = __data_in_file + SIZEOF(.page_fill);
  __image_data = __exe_size - HEADER_SIZE - SIZEOF(.text);  /* the data segment's bytes loaded */

  .bss SIZEOF(.data) (NOLOAD) :
  {
    __bss_start = .;
    *(.bss .bss.*)
    *(COMMON)
    . = ALIGN(16);
    __bss_end = .;
  }
  __buffers_start = __bss_end;
  /* The stack starts at STACK_TOP, or higher where the start-up grows the program's memory
     (src/dos/entry.S); the buffers end STACK_SIZE below it. */
  __stack_size = STACK_SIZE;

  /* What only dynamic linking or position-independent code fills: it must stay empty. */
  .unused (NOLOAD) : { *(.got) *(.got.plt) *(.igot.plt) *(.iplt) *(.plt) *(.rel.*) *(.rela.*) }

  /* The program ends through DOS: nothing runs after main. */
  /DISCARD/ : { *(.comment) *(.note.*) *(.eh_frame*) *(.fini_array*) }
}

/* DOSBox goes on past 64 KiB where a real 386 faults: a segment that grew too large must stop
   the build instead. */
ASSERT(SIZEOF(.text) <= 0x10000, "DUET.EXE: the code is larger than its 64 KiB segment")
ASSERT(STACK_DEPTH + STACK_MARGIN <= STACK_SIZE,
       "DUET.EXE: the deepest path of calls and the margin need more than STACK_SIZE")
ASSERT(__bss_end + 10K <= STACK_TOP - STACK_SIZE,
       "DUET.EXE: code, data and stack leave less than 4 KiB for each file and 2 KiB for the output")
ASSERT(SIZEOF(.unused) == 0, "DUET.EXE: code that needs a dynamic linker")
ASSERT(__exe_size % 512 == 0, "DUET.EXE: the file must end on a whole 512-byte page")
ASSERT(SIZEOF(.header) == HEADER_SIZE, "DUET.EXE: the MZ header must take 32 bytes")
