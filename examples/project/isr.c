/* isr.c: the timer's interrupt and the board's converter.
 *
 * Each timer request stores one conversion in the ring and counts a tick.
 * The handler calls nothing: the library's functions keep their locals in
 * static RAM and main may be inside one of them. */
#include "node.h"

/* The converter's 10-bit result.  On the board this is the peripheral's
   register pair; here it is RAM that main drives. */
volatile word adc_result;

#pragma interrupt timer_isr
void timer_isr(void)
{
    ring[ring_head] = adc_result;
    ring_head = (ring_head + 1) & (RING_SIZE - 1);
    ticks++;
}

/* The interrupt vector: a jump to the handler. */
#pragma code timer_vector = 0x0008
void timer_vector(void)
{
    _asm
    goto timer_isr
    _endasm
}
#pragma code
