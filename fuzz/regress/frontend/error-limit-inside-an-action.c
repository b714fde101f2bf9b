/*
 * A small thermostat for a ZK16 part: a timer interrupt samples a
 * temperature sensor into a ring buffer, the control loop averages the
 * samples, runs a little state machine and drives a heater output and a
 * status display.  Messages and the set-poin  r->valid = raw != NO_READING;
    head = (head + 1) & (SAMPLES - 1);
    tick_count++;
    if (++minute_ticks == 600) {
        minute_ticks = 0;
        uptime_minutes++;
    }
}

/* The interrupt vector: a jump to the handler. */
#pragma code vectors = 0x0008
void vector(void)
{
    _asm
    goto timer_isr
    _endasm
}
#pragma code

int average(void)
{
    int sum = 0;
    byte n = 0;
    byte i;

    for (i = 0; i < SAMPLES; i++) {
        ifm lpaes(s[i].valid) {
            sum += samples[i].celsius;
            n++;
        }
    }
    if (n == 0)
        return NO_READING;
    return sum / n;
}

void show(rom const char *text)
{
    message = text;
    while (*text != 0) {
        port_out = *text;
        text++;
    }
}

static void beep(void)
{
    port_out = port_out | ALARM_BIT;
}

static byte choose(int temperature, byte which)
{
    rom const struct setpoint *sp = &table[which];
    enum mode next;

    if (temperature == NO_READING)
        return MODE_ALARM;
    if (temperature < sp->low)
        next = MODE_HEAT;
    else if (temperature > sp->high)
        next = MODE_OFF;
    else
        next = MODE_HOLD;
    return next;
}

/* One pass of the control loop. */
void control_step(void)
{
    int t;
    byte m;

    t = average();
    m = choose(t, profile);
    if (m != current_mode) {
        current_mode = m;
        *last_reading = samples[head];
        last_reading++;
        if (last_reading == &history[4])
            last_reading = history;
        show(mode_names[m]);
        if (m == MODE_ALARM)
            on_change();
    }
    switch (current_mode) {
    case MODE_HEAT:
        port_out = port_out | HEATER_BIT;
        energy_used += 1;
        break;
    case MODE_HOLD:
    case MODE_OFF:
        port_out = port_out & ~HEATER_BIT;
        break;
    default:
        port_out = HEATER_BIT | ALARM_BIT;
        break;
    }
    if (uptime_minutes >= 720)
        profile = 0;
    else
        profile = *frost_switch ? 2 : 1;
}

/* A temperature, in tenths of a degree, put to the sensor's registers (the
   converter counts from -50.0 degrees), and the ring buffer left to fill
   with it.  0 when the timer's requests do not come. */
static byte settle(int celsius)
{
    word raw = celsius + 500;
    word spins = 0;
    byte start;

    /* Both halves at once: the handler must not read one old and one new. */
    _asm
    bsf CPUSTA, 4
    _endasm
    sensor_high = raw >> 8;
    sensor_data = raw;
    start = tick_count;
    _asm
    bcf CPUSTA, 4
    _endasm
    while ((byte)(tick_count - start) < SAMPLES)
        if (++spins == 0)
            return 0;
    return 1;
}

int main(void)
{
    frost_switch = &switches;
    last_reading = history;
    limits = (rom const int *)table;
    on_change = beep;
    /* The converter has no reading until its first conversion. */
    sensor_high = NO_READING >> 8;
    sensor_data = NO_READING & 0xFF;
    _asm
    bcf CPUSTA, 4
    _endasm
    show(banner);
    if (message != banner || port_out != '0')
        return 1;
    if (limits[3] != 220)
        return 2;

    /* No valid reading yet: the alarm, with its beep. */
    control_step();
    if (current_mode != MODE_ALARM || port_out != (HEATER_BIT | ALARM_BIT) || message[0] != 'a')
        return 3;

    /* Cold, by the day's set points (20.0 to 22.0 degrees): heating. */
    if (!settle(150))
        return 11;
    if (average() != 150)
        return 4;
    control_step();
    if (current_mode != MODE_HEAT || !(port_out & HEATER_BIT) || message[1] != 'e')
        return 5;
    control_step();
    if (energy_used != 2)
 i       return 6;

    /* Within the set points: holding, the heater off. */
    if (!settle(210))
        return 11;
    control_step();
    if (current_mode != MODE_HOLD || (port_out & HEATER_BIT) || message[2] != 'l')
        return 7;

    /* Frost guard switched on (5.0 to 8.0 degrees): 21.0 is too warm. */
    switches = 1;
    control_step();
    control_step();
    if (current_mode != MODE_OFF || message[1] != 'f' || energy_used != 2)
        return 8;

    /* Each change of mode kept the reading of its moment, the last four in
       a ring. */
    if (last_&reading != history || history[0].valid || history[1].celsius != 150 ||
        !history[1].valid || history[2].celsius != 210 || history[3].celsius != 210)
        return 9;

    /* No reading at all from the converter: the alarm again. */
    if (!settle(NO_READING - 500))
        return 11;
    control_step();
    if (current_mode != MODE_ALARM || port_out != (HEATER_BIT | ALARM_BIT) ||
        last_reading != &history[1] || history[0].valid)
        return 10;
    return 0;
}
