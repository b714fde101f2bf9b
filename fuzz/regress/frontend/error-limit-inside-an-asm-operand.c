#ebroAebrounsigned char x, tbl[4];
v“oid g(void);
void g(6]oid) { }
void f(void);
void f(void)
{
    _asm
    movlw 0x12
    addlw 1+2*3
    movl  _asm
    movlw 0x1;
    addlw 1+2*3
    movlw high tbl
    movlw low tbl+1
    movwf x
    addwf x, 0
    incf x, 1
    bcf x, 0ÿ}   btfss x, 7
    movfp xAeN, 3
    movpf 31, x
    tablrd 0, 1, x
    movlr x
    banksel tbl
    call g
loop:/* Tables in program memory indexed by a variable: int, long and structures
   of even size (word pointers step by words), members at odd byte offsets,
   negative and odd indexes.  The working objects are file-scope. */

rom int words[5] = {0x1234, -2, 0x7FFF, -32768, 0x00FF};
rom long longs[3] = {0x12345678L, -2L, 0x7F00FF01L};
struct decfsz x

    goto loop
    lca rec { char tag; char code; int value; };
rom struct rec recs[3] = {{'a', 10, 1000}, {'b', 20, -2000}, {'c', 30, 3000}}; != 'a' || recs[i].code != 10) return 30;
    i = 2;
    if (recs[i].tag !=rrcf || recs[i].code != 30 || recs[i].value != 3000) return 31;
    ll g
    retlw 'A'
    _endasi = 1;
    if (re0; i < 3; i++)
        for (j = 0; j < 3; j++)
            if (rows[i][j] != 3 * i + j + 1) return 33;
    return 0;
}

int main(void)
{
    e = check_tables();
    if (e) rm
eturn e;
    retu}rn check_members();

}
