/*
 * A small thermostat for a ZK16 part: a timer interrupt samples a
 * temperature sensor into a ring buffer, the control loop averages the
 * samples, runs a little state machine and drives a heater output and a
 * status display.  Messages and the set-point table live in program memory.
 *
 * main drives the controller for a few steps with readings it feeds to
 * the sensor's registers itself, while the timer's requests come in, and
 * returns 0 when every output was right (the number of the first wrong one
 * otherwise), so the example also runs on the simulator, with a timer
 * request every 500 cycles:
 *
 *     tavcc thermostat.c
 *     tavlink -p zk121 -o thermostat.hex thermostat.o
 *     tavsim -p zk121 -i 500 thermostat.hex
 *
 * exec-interrupts: 500
 */

#pragma interrupt timer_isr

#define SAMPLES      8
#define HEATER_BIT   0x01
#define ALARM_BIT    0x02
#define NO_READING   0x7FFF

typedef unsigned char byte;
typedef unsigned int word;

enum mode { MODE_OFF, MODE_HEAT, MODE_HOLD, MODE_ALARM };

struct reading {
    int celsius;          /* tenths of a degree */
    byte valid;
};

struct setpoint {
    int low;
    int high;
};

/* The sensor's registers, the outputs and the switches.  On a board these
   are the peripherals' registers, placed by the linker script; here they
   are plain RAM, which main drives. */
volatile byte sensor_data;
volatile byte sensor_high;
volatile byte port_out;
volatile byte switches;

/* Data in RAM: near and far. */
struct reading samples[SAMPLES];
byte head = 0;
near volatile byte tick_count;
far word uptime_minutes = 0;
far struct reading history[4];
enum mode current_mode = MODE_OFF;
long energy_used = 0L;
float gain = 1.25;

/* Constant data in ROM. */
rom const struct setpoint table[3] = {
    { 180, 200 },   /* night */
    { 200, 220 },   /* day */
    { 50, 80 },     /* frost guard */
};
rom const char banner[] = "THERMO 1.0";
rom const char *rom const mode_names[4] = { "off", "heat", "hold", "alarm" };

/* Pointers of all four kinds. */
volatile byte *frost_switch;          /* RAM, near */
far struct reading *last_reading;     /* RAM, far */
rom const int *limits;                /* ROM, word addressed */
rom const char *message;              /* ROM, byte addressed */

void (*on_change)(void);

static word minute_ticks;
static byte profile = 1;

void timer_isr(void);
void vector(void);
void show(rom const char *text);
int average(void);
static void beep(void);
static byte choose(int temperature, byte which);
void control_step(void);
static byte settle(int celsius);

/* The timer's request: one reading of the sensor into the ring buffer.  Its
   variables are static, so that it takes no frame on the software stack. */
void timer_isr(void)
{
    static struct reading *r;
    static word raw;

    raw = sensor_high;
    raw = (raw << 8) | sensor_data;
    r = &samples[head];
    r->celsius = (int)raw - 500;
    r->valid = raw != NO_READING;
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
        if (samples[i].valid) {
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
        return 6;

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
    if (last_reading != history || history[0].valid || history[1].celsius != 150 ||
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
