; The boot loader of the synthetic hard disk of a hard-disk emulation boot image. The bytes of
; MasterBootRecord.cpp are this file assembled with `nasm -f bin`; the messages sit at fixed
; offsets because the builder writes the display flag and the label into the record.
bits 16
org 0x0600

start:
        cli
        xor ax, ax
        mov ss, ax
        mov sp, 0x7C00
        mov ds, ax
        mov es, ax
        sti
        cld
        ; The partition's boot sector is loaded at 0x7C00, where this record runs now.
        mov si, 0x7C00
        mov di, 0x0600
        mov cx, 256
        rep movsw
        jmp 0:relocated

        times 64 - ($ - $$) db 0
error_text:
        db "Error loading operating system", 0
missing_text:
        db "Missing operating system", 0

relocated:
        mov [boot_drive], dl
        mov si, partition_table
        mov cx, 4
find_active:
        cmp byte [si], 0x80
        je found_active
        add si, 16
        loop find_active
        mov si, missing_text
        jmp fail

found_active:
        push si
        mov si, banner_text
        cmp byte [display_flag], 0xAA
        je show
        mov si, label_text
show:
        call print
        pop bp
        mov di, 6
read_attempt:
        mov bx, 0x7C00
        mov ax, 0x0201
        mov dl, [boot_drive]
        mov dh, [bp + 1]
        mov cx, [bp + 2]
        int 0x13
        jnc check_signature
        dec di
        jz read_failed
        xor ax, ax
        mov dl, [boot_drive]
        int 0x13
        jmp read_attempt
check_signature:
        cmp word [0x7DFE], 0xAA55
        jne read_failed
        mov si, bp
        mov dl, [boot_drive]
        jmp 0:0x7C00
        times 232 - ($ - $$) db 0
banner_text:
        db "Vexa Boot-Loader V3.0", 13, 10, 10, 0
        times 263 - ($ - $$) db 0
display_flag:
        db 0xAA
label_text:
        ; The label, its line end and terminator: 80 + 4 bytes.
        times 348 - ($ - $$) db 0

read_failed:
        mov si, error_text
fail:
        call print
halt:
        hlt
        jmp halt

print:
        lodsb
        test al, al
        jz print_done
        mov ah, 0x0E
        mov bx, 0x0007
        int 0x10
        jmp print
print_done:
        ret

boot_drive:
        db 0x80

        times 446 - ($ - $$) db 0
partition_table:
